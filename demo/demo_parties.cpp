#include "demo/demo_service.h"

namespace DemoParties {

void schema(DemoDb &)
{
}

void seed(DemoDb &)
{
}

void install(DemoService &)
{
}

} // namespace DemoParties
