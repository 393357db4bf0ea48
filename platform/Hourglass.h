#pragma once

// Shows the hourglass pointer for the lifetime of the object. restore() brings the normal
// pointer back early, before a failure is reported during the long operation.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
    void restore();

private:
    bool m_active = false;
};
