/*
 * Reads the picture path stored in the student's account, loads that picture and shows it, falling
 * back to a default picture and then to an empty label; a vb::Error on the way is caught, so it
 * only leads to the next fallback.
 */
#include "school/modStudentPhoto.h"

#include "common/Connections.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"
#include "shell/BrandingPictures.h"

#include <QLabel>
#include <QPixmap>

namespace palvo {

namespace {

// The picture of a stored or program-folder path; null when it cannot be read.
QPixmap pictureOf(const QString& stored)
{
    try {
        const QString path = sys::MapStoredPath(stored);
        if (!path.isEmpty())
            return loadPictureFile(path);
    } catch (const vb::Error&) {
    }
    return {};
}

} // namespace

void LoadStudentPhoto(double AccountID, QLabel* image)
{
    QString stored;
    try {
        auto rs = require(connections().OrganisationDatabase)
                      .OpenRecordset(QStringLiteral("Select Photo From Account Where AccountID = ?"), {AccountID});
        // No account row, a Null or a failed query leaves the path empty, which leads to
        // HAPPY.jpg.
        if (!rs->Eof())
            stored = vb::CStr(vb::Nz(rs->Fields(0).Value(), QString())).trimmed();
    } catch (const vb::Error&) {
    }
    QPixmap picture = stored.isEmpty() ? QPixmap() : pictureOf(stored);
    if (picture.isNull())
        picture = pictureOf(sys::ProgramFolder() + QStringLiteral("/HAPPY.jpg"));
    if (picture.isNull())
        image->clear();
    else
        image->setPixmap(picture);
}

} // namespace palvo
