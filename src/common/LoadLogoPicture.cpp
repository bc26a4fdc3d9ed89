/*
 * Fills an image label with a logo taken from a database field or from a picture file in the
 * program folder. LoadLogoPicture picks the source, then hands a stored picture to
 * LoadPictureFromField and a file to loadPictureFile. The two fail differently: the first returns
 * false, the second raises.
 */
#include "common/LoadLogoPicture.h"

#include "platform/dao/dao.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QLabel>
#include <QPixmap>

namespace palvo {

namespace {

constexpr long InvalidPicture = 481;

void loadPictureFile(QLabel* image, const QString& path)
{
    QPixmap picture;
    if (!picture.load(path))
        vb::Raise(InvalidPicture, QStringLiteral("Invalid picture"));
    image->setPixmap(picture);
}

} // namespace

bool LoadPictureFromField(QLabel* image, dao::Recordset& rs, const QString& field)
{
    try {
        const QVariant value = rs.Fields(field).Value();
        if (vb::IsNullOrEmpty(value))
            return false;
        QPixmap picture;
        if (!picture.loadFromData(value.toByteArray()))
            return false;
        // Set only once the bytes have decoded, so a failure before this point keeps the picture
        // shown so far.
        image->setPixmap(picture);
        return true;
    } catch (...) {
        return false;
    }
}

void LoadLogoPicture(QLabel* image)
{
    image->setScaledContents(true);
    const QString folder = sys::ProgramFolder();
    const QString branding = folder + QStringLiteral("/Package.mdb");
    const QString logo = folder + QStringLiteral("/3.jpg");
    if (!sys::FileExists(branding)) {
        if (sys::FileExists(logo))
            loadPictureFile(image, logo);
        return;
    }
    try {
        auto db = dao::OpenDatabase(branding);
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Develop"));
        if (!rs->Eof()) {
            // The returned bool is not used: a stored picture that does not decode leaves the
            // image alone, with no message and no turn to 3.jpg.
            if (!vb::IsNull(rs->Fields("LogoPicture").Value()))
                LoadPictureFromField(image, *rs, QStringLiteral("LogoPicture"));
        } else if (sys::FileExists(logo)) {
            // Inside the try, so an unreadable file ends in the message box here instead of
            // reaching the caller.
            loadPictureFile(image, logo);
        }
    } catch (const vb::Error& e) {
        forms::dialogs().MsgBox(QStringLiteral("Error ") + e.Description(), vb::vbOKOnly);
    }
}

} // namespace palvo
