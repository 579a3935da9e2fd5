// The precompiled header of the screens: the widgets' and the parts nearly every screen is built on.
#include "widgets.h"

#include "util/enums.h"
#include "util/img_source.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
