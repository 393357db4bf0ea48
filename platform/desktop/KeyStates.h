#pragma once
#include <functional>
#include <memory>
#include <optional>

// The keyboard's lock indicators as the desktop reports them: on, off, or unknown where the
// desktop does not tell (no X server, as on the offscreen platform or under Wayland without
// XWayland).
class LockIndicators {
public:
    enum class Key { CapsLock, NumLock };
    virtual ~LockIndicators() = default;
    virtual std::optional<bool> state(Key key) const = 0;
};

// The desktop's indicators: the X server's when one answers, else one that knows nothing.
std::unique_ptr<LockIndicators> CreateLockIndicators();

// Seam: tests hand out their own indicators (nullptr restores the desktop's).
using LockIndicatorsFactory = std::function<std::unique_ptr<LockIndicators>()>;
void SetLockIndicatorsFactory(LockIndicatorsFactory factory);

// The states that the main window's key panels show: Caps Lock and Num Lock from the
// desktop's indicators; Insert is the program's own overwrite switch, toggled by the Insert
// key.
class KeyStates {
public:
    KeyStates();
    ~KeyStates();
    KeyStates(const KeyStates &) = delete;
    KeyStates &operator=(const KeyStates &) = delete;

    std::optional<bool> CapsLock() const;
    std::optional<bool> NumLock() const;
    // The Insert key's toggle, off at start: while it is on, typing in the main window's
    // text fields overwrites instead of inserting.
    bool InsertToggled() const { return m_insertToggled; }
    void ToggleInsert() { m_insertToggled = !m_insertToggled; }

private:
    std::unique_ptr<LockIndicators> m_indicators;
    bool m_insertToggled = false;
};
