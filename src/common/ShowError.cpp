/*
 * Turns an error number and its description into an information box with an OK button.
 * ShowErrorText composes the text and the optional title without showing anything, and ShowError
 * hands them to the dialogs. A few numbers get advice on what to do next; the others carry the
 * number in the title too. ShowError lets no exception out, so an error handler can call it.
 */
#include "common/ShowError.h"

#include "platform/forms/Dialogs.h"
#include "platform/vb/vb.h"

#include <cmath>

namespace palvo {

namespace {

const QString CR = QStringLiteral("\r");

// The 1e15 bound keeps the cast to qint64 in range: 3265.0 gives "3265", while 94.5, 1e15 and NaN
// take the general format.
QString numberText(double number)
{
    // Whole numbers as plain digits; anything else as the runtime writes it.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15)
        return QString::number(qint64(number));
    return QString::number(number, 'g', 15);
}

} // namespace

ErrorBoxText ShowErrorText(double number, const QString& description)
{
    const QString n = numberText(number);
    const QString head = QStringLiteral("Info No. : ") + n + CR + CR + description;
    ErrorBoxText box;
    if (number == 94) {
        box.text = head + CR + CR + QStringLiteral("Try Help-->Remove Null-->Remove Null");
    } else if (number == 3265) {
        box.text = head + CR + CR + QStringLiteral("Update your database by clicking on Help --> Remove Null");
    } else if (number == 339) {
        // No support program exists on this platform: the install box is all we can show.
        box.text = head + CR + CR + QStringLiteral("You need to Install 'Quillon_Support' to continue") + CR
                   + QStringLiteral("The support program can be obtained from the program's vendor.");
        box.hasTitle = true;
        box.title = QStringLiteral("Please install Quillon Support to continue");
    } else {
        box.text = head;
        box.hasTitle = true;
        box.title = QStringLiteral("Info No. : ") + n;
    }
    return box;
}

void ShowError(double number, const QString& description)
{
    // A vb::Error raised while composing or showing the box is told in a second, plainer one; any
    // other exception is dropped.
    try {
        const ErrorBoxText box = ShowErrorText(number, description);
        forms::dialogs().MsgBox(box.text, vb::vbOKOnly | vb::vbInformation,
                                box.hasTitle ? std::optional<QString>(box.title) : std::nullopt);
    } catch (const vb::Error& e) {
        // A failure of this last box is swallowed, since no further way to report it remains here.
        try {
            forms::dialogs().MsgBox(QStringLiteral("Info No. : ") + QString::number(e.Number()) + CR + e.Description()
                                        + CR + CR
                                        + QStringLiteral("If you continuously experience such errors then please contact your Program vendor."),
                                    vb::vbOKOnly | vb::vbInformation);
        } catch (...) {
        }
    } catch (...) {
    }
}

} // namespace palvo
