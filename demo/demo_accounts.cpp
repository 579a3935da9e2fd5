#include "demo/demo_service.h"

namespace DemoAccounts {

void schema(DemoDb &)
{
}

void seed(DemoDb &)
{
}

void install(DemoService &)
{
}

} // namespace DemoAccounts
