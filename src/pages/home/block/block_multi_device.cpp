#include "pages/home/block/block_multi_device.h"

BlockMultiDevice::BlockMultiDevice(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homeBlock106"));
}
