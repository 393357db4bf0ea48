#pragma once
#include <optional>

// The states that the main window's key panels show. Caps Lock and Num Lock are the X
// server's keyboard indicators (nothing where no X server answers, as on the offscreen
// platform); Insert is the program's own overwrite switch, toggled by the Insert key.
class KeyStates {
public:
    KeyStates();
    ~KeyStates();
    KeyStates(const KeyStates &) = delete;
    KeyStates &operator=(const KeyStates &) = delete;

    std::optional<bool> CapsLock() const { return indicator(m_capsAtom); }
    std::optional<bool> NumLock() const { return indicator(m_numAtom); }
    // The Insert key's toggle, off at start: while it is on, typing in the main window's
    // text fields overwrites instead of inserting.
    bool InsertToggled() const { return m_insertToggled; }
    void ToggleInsert() { m_insertToggled = !m_insertToggled; }

private:
    std::optional<bool> indicator(unsigned long atom) const;

    struct X11;
    X11 *m_x11 = nullptr;
    unsigned long m_capsAtom = 0;
    unsigned long m_numAtom = 0;
    bool m_insertToggled = false;
};
