#pragma once

// The login screen of the layout in use (the desktop form or the phone page) as the only screen:
// every open page and window goes.
void showLoginAlone();

// Leaves the account for another login: the next start asks for a login again
// ("rememberState" false), the token pair is forgotten, so no request gets in without one, the
// register button is hidden and the login screen is left alone.
void leaveAccount();
