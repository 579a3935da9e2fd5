#pragma once

#include <QWidget>

// Tells that the product runs on several kinds of devices and how to get the other version. It
// loads nothing, so a host's refresh passes over it.
class BlockMultiDevice : public QWidget
{
    Q_OBJECT
public:
    explicit BlockMultiDevice(QWidget *parent = nullptr);
};
