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

    // Shows the hourglass until the program handles events again: for a wait whose end its
    // caller does not see (the engine waits inside the database library). In the main
    // thread only; shown once however often it is asked for meanwhile.
    static void UntilIdle();

private:
    bool m_active = false;
};
