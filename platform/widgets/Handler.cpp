#include "platform/widgets/Handler.h"

#include "platform/widgets/ErrorBox.h"

#include <exception>

void RunHandler(const std::function<void()> &body)
{
    try {
        body();
    } catch (const std::exception &error) {
        ShowErrorBox(error);
    } catch (...) {
        ShowErrorBox(-1, QStringLiteral("Unbekannter Fehler"));
    }
}
