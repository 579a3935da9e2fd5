#include "demo/demo_service.h"

namespace DemoBills {

void schema(DemoDb &)
{
}

void seed(DemoDb &)
{
}

void install(DemoService &)
{
}

} // namespace DemoBills
