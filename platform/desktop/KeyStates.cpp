#include "platform/desktop/KeyStates.h"

#include <QGuiApplication>
#include <QLibrary>

namespace {

LockIndicatorsFactory g_factory;

class NoIndicators : public LockIndicators {
public:
    std::optional<bool> state(Key) const override { return std::nullopt; }
};

// The X server's named keyboard indicators. The X library is loaded at run time: the
// program runs without it and then simply shows no lock states.
class X11Indicators : public LockIndicators {
public:
    using Display = void;
    using InternAtomFn = unsigned long (*)(Display *, const char *, int);
    using GetNamedIndicatorFn = int (*)(Display *, unsigned long, int *, int *, void *, int *);

    // nullptr when no X server answers or its library lacks what is needed.
    static std::unique_ptr<X11Indicators> Open()
    {
        auto *x11App = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                               : nullptr;
        if (!x11App || !x11App->display())
            return nullptr;
        auto indicators = std::unique_ptr<X11Indicators>(new X11Indicators(x11App->display()));
        if (!indicators->m_internAtom || !indicators->m_getNamedIndicator)
            return nullptr;
        indicators->m_capsAtom = indicators->m_internAtom(indicators->m_display, "Caps Lock", 0);
        indicators->m_numAtom = indicators->m_internAtom(indicators->m_display, "Num Lock", 0);
        return indicators;
    }

    std::optional<bool> state(Key key) const override
    {
        const unsigned long atom = key == Key::CapsLock ? m_capsAtom : m_numAtom;
        if (atom == 0)
            return std::nullopt;
        int index = 0;
        int state = 0;
        if (!m_getNamedIndicator(m_display, atom, &index, &state, nullptr, nullptr))
            return std::nullopt;
        return state != 0;
    }

private:
    explicit X11Indicators(Display *display) : m_display(display)
    {
        if (!m_library.load())
            return;
        m_internAtom = reinterpret_cast<InternAtomFn>(m_library.resolve("XInternAtom"));
        m_getNamedIndicator =
            reinterpret_cast<GetNamedIndicatorFn>(m_library.resolve("XkbGetNamedIndicator"));
    }

    QLibrary m_library{QStringLiteral("X11"), 6};
    Display *m_display = nullptr;
    InternAtomFn m_internAtom = nullptr;
    GetNamedIndicatorFn m_getNamedIndicator = nullptr;
    unsigned long m_capsAtom = 0;
    unsigned long m_numAtom = 0;
};

} // namespace

std::unique_ptr<LockIndicators> CreateLockIndicators()
{
    if (g_factory)
        if (auto indicators = g_factory())
            return indicators;
    if (auto x11 = X11Indicators::Open())
        return x11;
    return std::make_unique<NoIndicators>();
}

void SetLockIndicatorsFactory(LockIndicatorsFactory factory) { g_factory = std::move(factory); }

KeyStates::KeyStates() : m_indicators(CreateLockIndicators()) {}

KeyStates::~KeyStates() = default;

std::optional<bool> KeyStates::CapsLock() const
{
    return m_indicators->state(LockIndicators::Key::CapsLock);
}

std::optional<bool> KeyStates::NumLock() const
{
    return m_indicators->state(LockIndicators::Key::NumLock);
}
