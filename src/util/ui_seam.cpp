#include "util/ui_seam.h"

UiSeam &uiSeam()
{
    static UiSeam seam;
    return seam;
}
