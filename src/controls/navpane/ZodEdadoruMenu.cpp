// The pane's item menu.

#include "controls/navpane/ZodEdadoru.h"

namespace palvo::controls::navpane {

namespace {

ZodEdadoru::MenuChooser& chooserForTesting()
{
    static ZodEdadoru::MenuChooser chooser;
    return chooser;
}

} // namespace

void ZodEdadoru::setMenuChooserForTesting(MenuChooser chooser) { chooserForTesting() = std::move(chooser); }

void ZodEdadoru::ShowItemMenu()
{
}

} // namespace palvo::controls::navpane
