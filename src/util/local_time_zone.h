#pragma once

// Lets the C library keep the system time zone it read first. With TZ unset it checks its zone
// file again on every local time conversion (a file status call each, which a grid of 5,000
// dated rows pays 10,000 times over); naming that same file in TZ makes it read the file once.
// A TZ that is set, even empty, is left as it is. Call first thing in main.
void keepLocalTimeZone();
