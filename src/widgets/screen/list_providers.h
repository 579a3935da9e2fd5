#pragma once

#include <QObject>

#include <optional>

// The change notifiers of the list bases. Each part of a list screen redraws on its own notifier,
// so a load redraws the rows, the loading line or the back-to-top button without the rest.
class ChangeNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void notifyListeners() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

// Told when the rows change; none until the first page has arrived.
class ListProvider : public ChangeNotifier
{
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;
    std::optional<int> itemCount;
};

// Told after each page load: head, footer and position widget redraw.
class ExceptProvider : public ChangeNotifier
{
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;
};

// Told when a load starts and ends: the loading line redraws.
class LoadingProvider : public ChangeNotifier
{
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;
};

// Told when the back-to-top button shows or hides.
class ScrollProvider : public ChangeNotifier
{
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;
    bool visible = false;
};
