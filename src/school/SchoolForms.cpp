#include "school/SchoolForms.h"

#include "platform/forms/FormRegistry.h"
#include "school/frmLibrary.h"

namespace palvo {

void registerSchoolForms()
{
    forms::registerForm<frmLibrary>(QStringLiteral("frmLibrary"));
}

} // namespace palvo
