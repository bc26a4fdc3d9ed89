#include "school/SchoolForms.h"

#include "platform/forms/Form.h"

namespace palvo {

void registerSchoolForms()
{
}

} // namespace palvo
