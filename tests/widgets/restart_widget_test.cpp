#include "widgets/restart_widget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// A restart asked from deep inside the tree builds the tree again and discards the old one; the
// long-lived part the builder moves into the new tree survives.
TEST(RestartWidgetTest, RestartFromInsideRebuildsTheTree)
{
    QLabel kept(QStringLiteral("kept"));
    QPointer<QLabel> deep;
    int builds = 0;
    RestartWidget restart([&]() -> QWidget * {
        ++builds;
        auto *tree = new QWidget;
        auto *lay = new QVBoxLayout(tree);
        lay->addWidget(&kept);
        deep = new QLabel(QStringLiteral("deep %1").arg(builds));
        auto *box = new QWidget;
        (new QVBoxLayout(box))->addWidget(deep);
        lay->addWidget(box);
        return tree;
    });
    restart.show();
    QPointer<QWidget> oldTree = restart.content();
    QPointer<QLabel> oldDeep = deep;
    const quint64 oldKey = restart.key();
    ASSERT_EQ(builds, 1);

    ASSERT_TRUE(RestartWidget::restartApp(oldDeep));
    QCoreApplication::processEvents();
    flushDeletes();
    EXPECT_EQ(builds, 2);
    EXPECT_NE(restart.key(), oldKey);
    EXPECT_TRUE(oldTree.isNull());
    EXPECT_TRUE(oldDeep.isNull());
    ASSERT_FALSE(deep.isNull());
    EXPECT_EQ(deep->text(), QStringLiteral("deep 2"));
    EXPECT_TRUE(restart.content()->isAncestorOf(&kept));
    EXPECT_TRUE(restart.content()->isVisible());
    kept.setParent(nullptr); // the stack object outlives the tree
}

TEST(RestartWidgetTest, NothingToRestartAboveALoneWidget)
{
    QLabel alone;
    EXPECT_FALSE(RestartWidget::restartApp(&alone));
    EXPECT_FALSE(RestartWidget::restartApp(nullptr));
}
