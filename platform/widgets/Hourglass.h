#pragma once

class QWidget;

// Shows the hourglass pointer for the lifetime of the object. restore() brings the normal
// pointer back early, before a failure is reported during the long operation.
class Hourglass {
public:
    Hourglass();
    // For the long work of a handler of `window`: the window is painted first as the user's
    // action left it (a drop-down closed, a button up), then the hourglass shows.
    explicit Hourglass(QWidget *window);
    ~Hourglass();
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
    void restore();

private:
    bool m_active = false;
};
