#pragma once

#include "network/api_request.h"
#include "util/json.h"

// What the shop's promotion and widget editors do with the answer of their save: a code of 0
// toasts "保存成功！" and closes the current page with true; any other answer leaves it open
// (a failure has been shown by the client).
void onSaveInfoSuccess(const ApiAnswer<Json> &answer);
