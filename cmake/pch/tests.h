// The precompiled header of the test programs: the layer's and GoogleTest, QtTest and the fixtures
// nearly every test starts from.
#include "widgets.h"

#include <QtTest/QtTest>
#include <gtest/gtest.h>

#include "network/http_fixture.h"
#include "support/eventually.h"
#include "support/standin_server.h"
#include "support/test_paths.h"
