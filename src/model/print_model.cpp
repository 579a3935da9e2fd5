#include "model/print_model.h"

PrintModel &PrintModel::instance()
{
    static PrintModel model;
    return model;
}
