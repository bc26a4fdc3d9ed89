#pragma once

#include <QString>

class QLabel;

namespace palvo {

namespace dao {
class Recordset;
}

// Puts the organisation's logo into an image: the LogoPicture of the first
// row of Develop in the branding database Package.mdb of the program folder
// when that file exists (a Null picture leaves the image as it was; an empty
// table falls back to 3.jpg), otherwise the picture file 3.jpg. The image
// always stretches its picture. Errors of the branding branch show "Error " +
// the description; a 3.jpg that cannot be read without a branding database
// raises 481 to the caller.
void LoadLogoPicture(QLabel* image);

// Loads the picture held in `field` of the recordset's current row into the
// image; false (and the image unchanged) when that fails. Never raises.
bool LoadPictureFromField(QLabel* image, dao::Recordset& rs, const QString& field);

} // namespace palvo
