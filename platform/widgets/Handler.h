#pragma once
#include <functional>

// Runs the handler of a window's signal. An error that escapes it is shown in the error box
// under the application name; nothing reaches Qt's event loop, where an exception would end
// the program.
void RunHandler(const std::function<void()> &body);

// A member function as the target of a signal, run through RunHandler:
//   connect(button, &QPushButton::clicked, this, Handler(this, &frmX::btnOk_Click));
template <typename Object, typename... Args>
auto Handler(Object *object, void (Object::*member)(Args...))
{
    return [object, member](Args... args) { RunHandler([&] { (object->*member)(args...); }); };
}

// Any callable without arguments as the target of a signal, run through RunHandler.
inline auto Handler(std::function<void()> body)
{
    return [body = std::move(body)] { RunHandler(body); };
}
