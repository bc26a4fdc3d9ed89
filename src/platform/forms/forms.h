#pragma once

// The windows toolkit: MDI host, Form base, control helpers, boxes, registry.
#include "platform/forms/CheckBox.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/forms/Keys.h"
#include "platform/forms/ListView.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Units.h"
#include "platform/forms/WaitCursor.h"
