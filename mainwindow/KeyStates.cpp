#include "mainwindow/KeyStates.h"

#include <QGuiApplication>
#include <QLibrary>

// The X library is loaded at run time: the program runs without it (offscreen, Wayland
// without XWayland) and then simply shows no lock states.
struct KeyStates::X11 {
    using Display = void;
    using InternAtomFn = unsigned long (*)(Display *, const char *, int);
    using GetNamedIndicatorFn = int (*)(Display *, unsigned long, int *, int *, void *, int *);

    QLibrary library{QStringLiteral("X11"), 6};
    Display *display = nullptr;
    InternAtomFn internAtom = nullptr;
    GetNamedIndicatorFn getNamedIndicator = nullptr;
};

KeyStates::KeyStates()
{
    auto *x11App = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                           : nullptr;
    if (!x11App || !x11App->display())
        return;
    auto *x11 = new X11;
    x11->display = x11App->display();
    if (x11->library.load()) {
        x11->internAtom = reinterpret_cast<X11::InternAtomFn>(x11->library.resolve("XInternAtom"));
        x11->getNamedIndicator =
            reinterpret_cast<X11::GetNamedIndicatorFn>(x11->library.resolve("XkbGetNamedIndicator"));
    }
    if (!x11->internAtom || !x11->getNamedIndicator) {
        delete x11;
        return;
    }
    m_x11 = x11;
    m_capsAtom = m_x11->internAtom(m_x11->display, "Caps Lock", 0);
    m_numAtom = m_x11->internAtom(m_x11->display, "Num Lock", 0);
}

KeyStates::~KeyStates() { delete m_x11; }

std::optional<bool> KeyStates::indicator(unsigned long atom) const
{
    if (!m_x11 || atom == 0)
        return std::nullopt;
    int index = 0;
    int state = 0;
    if (!m_x11->getNamedIndicator(m_x11->display, atom, &index, &state, nullptr, nullptr))
        return std::nullopt;
    return state != 0;
}
