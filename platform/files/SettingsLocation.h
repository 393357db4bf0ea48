#pragma once
#include <QString>

// The settings file of the installation this program runs from (its program folder, links
// resolved). Every installation keeps its own file in the user's settings folder
// ($XDG_CONFIG_HOME/Murvex, by default ~/.config/Murvex), so one never reads another one's
// logbook path or version:
// - the default installation ~/Murvex keeps "Murvex.ini";
// - any other folder has "murvex-<name>-<code>.ini": <name> is the folder's name as its desktop
//   entry spells it (lower case; other bytes than letters, digits, ".", "_" and "-" as "-"),
//   <code> the first eight hex digits of the SHA-256 of the folder's full path, so two folders
//   of the same name never share a file and a folder always finds its own again.
QString DefaultSettingsFilePath();

// What tells this installation apart from every other one, as its settings file is named:
// empty for the default installation ~/Murvex, otherwise "murvex-<name>-<code>" as above.
// Whatever an installation keeps outside its program folder is named after it.
QString InstallationId();
