/*
 * Ends the program through one replaceable static function; an emptied one falls back to
 * QCoreApplication::exit.
 */
#include "util/app_exit.h"

#include <QCoreApplication>

AppExit &appExit()
{
    static AppExit exit = [](int code) { QCoreApplication::exit(code); };
    return exit;
}

void exitApp(int code)
{
    if (appExit())
        appExit()(code);
    else
        QCoreApplication::exit(code);
}
