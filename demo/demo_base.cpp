#include "demo/demo_service.h"

namespace DemoBase {

void schema(DemoDb &)
{
}

void seed(DemoDb &)
{
}

void install(DemoService &)
{
}

} // namespace DemoBase
