#include "main_window_fixture.h"

#include <QScrollBar>
#include <QToolButton>

// The connection to the database breaks while the clerk works (the server stopped, the network
// broke, an administrator ended the attachment): the program stays, the grid keeps what it shows
// and says why, and the next command works on a new connection.

namespace {

class LostConnectionTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ShowStarted();
        AddSparkPlugs();
        dm.IBQuery1->setBatchSize(20);
    }
    void Search(const QString& text) {
        form->ComboBox2->setEditText(text);
        form->SpeedButton19->click();
    }
    int Rows() const { return dm.IBQuery1->rowCount(); }
};

TEST_F(LostConnectionTest, ScrollingOnALostConnectionKeepsTheRowsAndTheNextSearchWorks) {
    Search("свеча");
    ASSERT_EQ(Rows(), 20);

    EndOtherAttachments(dbPath);

    {
        MessageRecorder messages;
        messages.expectError("Ошибка чтения данных");
        QScrollBar* bar = form->DBGrid1->verticalScrollBar();
        bar->setValue(bar->maximum());
        for (int i = 0; i < 5 && messages.pending() > 0; ++i)
            QCoreApplication::processEvents();
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.texts()[0].startsWith("Потеряна связь с сервером базы данных."))
            << messages.texts()[0].toStdString();
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Rows(), 20) << "the rows shown before stay";
    EXPECT_FALSE(dm.IBQuery1->canFetchMore());

    // The next command connects again, as the message promised.
    Search("свеча");
    dm.IBQuery1->fetchAll();
    EXPECT_EQ(Rows(), 61);
}

} // namespace
