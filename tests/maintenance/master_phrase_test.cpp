// Dravol's lookup-master and phrase-table maintenance.
#include "DravolFixture.h"

#include "maintenance/TMainF.h"
#include "maintenance/TMasterMenteF.h"
#include "maintenance/TTeikei_Mente_F.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/SpeedButton.h"

#include <QTest>

using platform::ui::as;

namespace {

// Drives the master-maintenance and phrase-maintenance forms through their widgets, then checks
// captions, enabled states and the rows left in the fixture's databases. Each fixture builds its
// form over the shared `dm` in SetUp and destroys it in TearDown. Helpers click a 1-based item
// slot, run an add through the mode button, the edit and the apply button, and read rows back as
// colon-joined strings. A row is chosen only by selecting it and then calling the double-click
// handler, and the tests show that the choice is dropped when another table is opened. New codes
// follow the highest code already stored.
class MasterTest : public DravolTest {
protected:
    void SetUp() override {
        DravolTest::SetUp();
        form = std::make_unique<dravol::TMasterMenteF>(*dm);
        form->show();
    }
    void TearDown() override {
        // The form goes first, ahead of the base teardown, because it was built over the fixture's
        // `dm`.
        form.reset();
        DravolTest::TearDown();
    }
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Slots are numbered from 1 as on screen, so item(2) clicks Items.buttons[1].
    void item(int number) { click(form->Items.buttons[number - 1]); }
    // Add mode is entered before the text is typed and OK then applies it, so any message about
    // the text has already appeared when this returns.
    void add(const QString& text) {
        click(form->Btn_Tuika);
        form->Edit1->setText(text);
        click(form->Btn_OK);
    }
    // Selecting alone chooses nothing; the choice is made by the double-click handler, which takes
    // the selected row.
    void chooseRow(int row) {
        form->DBGrid1->selectRow(row);
        form->DBGrid1DblClick();
    }
    // Returns one string per row, its fields in select order joined by ':'; for example the row
    // (1, 東京都) gives "1:東京都".
    QStringList rows(platform::db::Database& db, const QString& sql) {
        platform::db::Query q(&db);
        q.setSql(sql);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            QStringList cells;
            for (int i = 0; i < q.fieldCount(); ++i)
                cells << q.field(i).asString();
            out << cells.join(":");
        }
        return out;
    }

    std::unique_ptr<dravol::TMasterMenteF> form;
};

TEST_F(MasterTest, StartsWithNoCategoryAndEveryActionDisabled) {
    dravol::TMasterMenteF& f = *form;
    EXPECT_EQ(f.windowTitle(), "マスターファイルのメンテナンス");
    EXPECT_EQ(f.size(), QSize(640, 480));
    const std::pair<QWidget*, const char*> captions[] = {
        {f.Label2, "選択してください"},     {f.Label5, "注！　訂正をすると全てのデータに影響します"},
        {f.Label4, "処理を選んでください"}, {f.Label1, "現在のリストの内容"},
        {f.Label3, "削除はできません"},     {f.Btn_kihon, "基本情報"},
        {f.Btn_Seikatu, "生活情報"},        {f.Btn_Shintai, "身体情報"},
        {f.Btn_Kenkou, "健康情報"},         {f.Btn_Tuika, "追　加"},
        {f.Btn_Teisei, "訂　正"},           {f.Btn_OK, "適　　用"},
        {f.Btn_No, "キャンセル"},           {f.Button1, "戻　　る"},
    };
    for (const auto& [w, caption] : captions) {
        const QString text = w->property("text").toString();
        EXPECT_EQ(text, QString::fromUtf8(caption)) << w->objectName().toStdString();
    }
    // S_Bton1 to S_Bton10 are looked up by object name; each starts blank, disabled and in group
    // 1.
    for (int i = 1; i <= 10; ++i) {
        auto* b = f.findChild<platform::ui::SpeedButton*>(QString("S_Bton%1").arg(i));
        ASSERT_NE(b, nullptr) << i;
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_FALSE(b->isEnabled());
        EXPECT_EQ(b->groupIndex(), 1);
    }
    // The extra S_BtonXX exists but is hidden.
    EXPECT_FALSE(f.findChild<QWidget*>("S_BtonXX")->isVisible());
    for (QPushButton* b : {f.Btn_OK, f.Btn_No, f.Btn_Tuika, f.Btn_Teisei})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // 3 is the editMode before any category or action has been chosen.
    EXPECT_EQ(f.editMode(), 3);
    // The code-number label is drawn in the window's background colour, so it is present but
    // cannot be seen.
    EXPECT_EQ(f.Label_No->palette().color(QPalette::WindowText), f.palette().color(QPalette::Window));
}

TEST_F(MasterTest, CategoriesCaptionTheirItemButtons) {
    const std::pair<QPushButton*, QStringList> categories[] = {
        {form->Btn_kihon,
         {"要介護度", "保険者", "保険種別", "年金種別", "介護記録分類", "リスク情報分類", "場所", "続き柄",
          "", ""}},
        {form->Btn_Seikatu, {"移動", "移乗", "食事摂取", "主食", "副食", "排泄", "入浴", "", "", ""}},
        {form->Btn_Shintai, {"認知症", "精神状況", "視力", "聴力", "言語", "", "", "", "", ""}},
        {form->Btn_Kenkou,
         {"感染症", "麻痺", "アレルギー", "便秘", "皮膚刺激", "睡眠", "嚥下", "入歯", "辱瘡", "口腔保清"}},
    };
    for (const auto& [button, captions] : categories) {
        click(button);
        // Ten slots per category; an empty caption marks an unused slot, which must be disabled.
        // 基本情報 fills eight slots and 健康情報 all ten.
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(form->Items.buttons[i]->text(), captions[i]) << i;
            EXPECT_EQ(form->Items.buttons[i]->isEnabled(), !captions[i].isEmpty()) << i;
        }
    }
    // Every table opens on its own database.
    for (const auto& [button, captions] : categories) {
        click(button);
        for (int i = 0; i < 10; ++i) {
            if (captions[i].isEmpty())
                continue;
            // item() takes the 1-based slot number, hence i + 1.
            item(i + 1);
            EXPECT_TRUE(form->IBSQL_Show_1.isOpen()) << captions[i].toStdString();
            EXPECT_TRUE(form->Btn_Tuika->isEnabled());
        }
    }
    // An empty message list shows that no table failed to open.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("\n").toStdString();
}

TEST_F(MasterTest, AddingNumbersFromTheHighestCodeOfTheWholeTable) {
    click(form->Btn_kihon);
    item(2); // 保険者: an empty table
    EXPECT_EQ(form->DBGrid1->rowCount(), 0);
    // On an empty table the first add gets code 1.
    add("東京都");
    EXPECT_EQ(rows(dm->IBDB2_INI, "select * from QZ_HOKENSYA"), QStringList{"1:東京都"});
    EXPECT_EQ(form->DBGrid1->rowCount(), 1);
    // After an apply the form returns to editMode 2 with the edit cleared and OK disabled, while
    // 追加 stays usable for the next add.
    EXPECT_EQ(form->editMode(), 2);
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_FALSE(form->Btn_OK->isEnabled());
    EXPECT_TRUE(form->Btn_Tuika->isEnabled());

    item(5); // care-record items: kind 1
    const int careItems = form->DBGrid1->rowCount();
    // Only column 1, the text, is visible; columns 0 and 2 are sized to zero width.
    EXPECT_EQ(form->DBGrid1->columnWidth(0), 0);
    EXPECT_EQ(form->DBGrid1->columnWidth(1), 190);
    EXPECT_EQ(form->DBGrid1->columnWidth(2), 0);
    add("口腔ケア");
    EXPECT_EQ(form->DBGrid1->rowCount(), careItems + 1);
    item(6); // risk items: kind 0
    add("異食");
    // Items 5 and 6 share CASEBETU and differ in the third column. Codes count over the whole
    // table, so the kind-1 add takes 14 and the kind-0 add right after it takes 15 instead of
    // restarting per kind.
    EXPECT_EQ(rows(dm->IBDB3_Case, "select * from CASEBETU where CASENAIYOUID >= 14 order by CASENAIYOUID"),
              QStringList({"14:口腔ケア:1", "15:異食:0"}));
    // The new row appears last in the refreshed grid.
    EXPECT_EQ(form->DBGrid1->cellText(form->DBGrid1->rowCount() - 1, 1), "異食");

    // Empty input: a message, nothing stored, the mode kept.
    click(form->Btn_Tuika);
    click(form->Btn_OK);
    EXPECT_EQ(messages.lastText(), "追加項目を入力してください");
    // Still 16 rows, so the refused empty add wrote nothing.
    EXPECT_EQ(count(dm->IBDB3_Case, "select count(*) from CASEBETU"), 16);
}

TEST_F(MasterTest, TextOverItsColumnIsRefusedWithNothingStored) {
    click(form->Btn_kihon);
    item(1);                       // 要介護度: 20 bytes
    add("あいうえおかきくけこさ"); // 22 bytes in Shift-JIS
    // A plain limit, not the engine's truncation error.
    EXPECT_EQ(messages.texts(), QStringList{"「要介護度」が長すぎます。全角10文字（半角20文字）以内で入力してください。"});
    // YOUKAIGO keeps its 7 rows, so the refused text wrote nothing.
    EXPECT_EQ(count(dm->IBDB1_Name, "select count(*) from YOUKAIGO"), 7);
    EXPECT_EQ(form->Edit1->text(), "あいうえおかきくけこさ"); // kept for another try
    // OK stays enabled, so the add mode is kept for a shorter text.
    EXPECT_TRUE(form->Btn_OK->isEnabled());
    // Four full-width characters are 8 bytes, within the 20-byte limit, and the row is stored as
    // code 7.
    form->Edit1->setText("要介護０");
    click(form->Btn_OK);
    EXPECT_EQ(rows(dm->IBDB1_Name, "select * from YOUKAIGO where KAIGODO_CODE = 7"),
              QStringList{"7:要介護０"});
}

TEST_F(MasterTest, CorrectionHitsTheClickedRowAndForgetsTheChoiceOnAnotherTable) {
    // Two rows share the same text, so only the code can tell which one was chosen.
    execName("insert into IDO (IDO_CODE, IDO) values (1, \"杖\")");
    execName("insert into IDO (IDO_CODE, IDO) values (2, \"杖\")");
    click(form->Btn_Seikatu);
    item(1);
    click(form->Btn_Teisei);
    // The label's prompt holds a carriage return that the message with the same wording lacks.
    EXPECT_EQ(form->Label_syori->text(), "左の表からダブルクリック\rにて選択してください");
    chooseRow(2); // the second of two equal texts
    EXPECT_EQ(form->Edit1->text(), "杖");
    // chosenCode 2 shows that the row is picked by its place in the grid, not matched by text; row
    // 0 is the existing "0:－" entry.
    EXPECT_EQ(form->chosenCode(), 2);
    EXPECT_EQ(form->Label_No->text(), "2");
    form->Edit1->setText("歩行器");
    click(form->Btn_OK);
    // Only IDO_CODE 2 changes; code 1, which had the same old text, is left as it was.
    EXPECT_EQ(rows(dm->IBDB1_Name, "select * from IDO order by IDO_CODE"),
              QStringList({"0:－", "1:杖", "2:歩行器"}));

    // The choice belongs to its table.
    chooseRow(1);
    // Opening item 2 after choosing an IDO row drops that choice, so the correction below must be
    // refused.
    item(2);
    click(form->Btn_Teisei);
    form->Edit1->setText("全介助");
    click(form->Btn_OK);
    EXPECT_EQ(messages.lastText(), "左の表からダブルクリックにて選択してください");
    // Neither IJYO nor IDO changed.
    EXPECT_EQ(rows(dm->IBDB1_Name, "select * from IJYO"), QStringList{"0:－"});
    EXPECT_EQ(rows(dm->IBDB1_Name, "select IDO from IDO where IDO_CODE = 1"), QStringList{"杖"});

    // Empty correction text.
    chooseRow(0);
    form->Edit1->clear();
    click(form->Btn_OK);
    EXPECT_EQ(messages.lastText(), "訂正項目を入力してください");
    // キャンセル returns to editMode 2 and disables OK.
    click(form->Btn_No);
    EXPECT_EQ(form->editMode(), 2);
    EXPECT_FALSE(form->Btn_OK->isEnabled());
}

TEST_F(MasterTest, HealthCategoryKeepsTheOpenListAndItsActions) {
    click(form->Btn_kihon);
    item(7);
    ASSERT_TRUE(form->Btn_Tuika->isEnabled());
    // Unlike 生活情報, the 健康情報 button keeps the list, the RISKPLACE table and 追加 that the earlier
    // 基本情報 item left open.
    click(form->Btn_Kenkou);
    EXPECT_TRUE(form->Btn_Tuika->isEnabled());
    EXPECT_TRUE(form->IBSQL_Show_1.isOpen());
    EXPECT_EQ(form->masterTable(), "RISKPLACE");
    click(form->Btn_Seikatu);
    EXPECT_FALSE(form->Btn_Tuika->isEnabled());
}

TEST_F(MasterTest, MenuOpensTheMasters) {
    dravol::TMainF menu(*dm);
    // The handler is queued before the menu click, so it is waiting when the master form is shown
    // modally and closes it through Button1Click.
    modal.then(as<dravol::TMasterMenteF>([](dravol::TMasterMenteF* f) { f->Button1Click(); }));
    menu.Btn_Master_File->click();
    // Zero pending handlers means the form was shown and the queued handler ran; if not, any
    // message texts are printed.
    EXPECT_EQ(modal.pending(), 0u) << messages.texts().join("\n").toStdString();
}

// Same fixture shape for the phrase form; one apply helper drives every mode, and rows are read
// from IBDB2_INI tables by INI_NO.
class PhraseTest : public DravolTest {
protected:
    void SetUp() override {
        DravolTest::SetUp();
        form = std::make_unique<dravol::TTeikei_Mente_F>(*dm);
        form->show();
    }
    void TearDown() override {
        form.reset();
        DravolTest::TearDown();
    }
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    void item(int number) { click(form->Items.buttons[number - 1]); }
    // row >= 0 chooses that row before the text is set. A null QString leaves Edit1 untouched,
    // while an empty "" would clear it.
    void apply(QPushButton* mode, const QString& text, int row = -1) {
        click(mode);
        if (row >= 0) {
            form->DBGrid1->selectRow(row);
            form->DBGrid1DblClick();
        }
        if (!text.isNull())
            form->Edit1->setText(text);
        click(form->Btn_Ok);
    }
    // Returns "INI_NO:INI_TEXT" for each row in code order, for example "1:右半身".
    QStringList stored(const QString& table) {
        platform::db::Query q(&dm->IBDB2_INI);
        q.setSql("select INI_NO, INI_TEXT from " + table + " order by INI_NO");
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.field(0).asString() + ":" + q.field(1).asString();
        return out;
    }

    std::unique_ptr<dravol::TTeikei_Mente_F> form;
};

TEST_F(PhraseTest, StartsWithNoCategoryAndCategoriesCaptionTheirButtons) {
    dravol::TTeikei_Mente_F& f = *form;
    EXPECT_EQ(f.windowTitle(), "定型文のメンテナンス");
    EXPECT_EQ(f.size(), QSize(640, 480));
    EXPECT_EQ(f.Label2->text(), "選択してください");
    EXPECT_EQ(f.Label4->text(), "処理を選んでください");
    EXPECT_EQ(f.Label1->text(), "現在のリストの内容");
    EXPECT_EQ(f.Btn_Dell->text(), "削　　除");
    EXPECT_EQ(f.Btn_Ok->text(), "適　　用");
    EXPECT_EQ(f.Btn_Close->text(), "戻　　る");
    for (QPushButton* b : {f.Btn_Ok, f.Btn_No, f.Btn_Tuika, f.Btn_Teisei, f.Btn_Dell})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The phrase form starts at editMode 9, not the master form's 3.
    EXPECT_EQ(f.editMode(), 9);
    EXPECT_EQ(f.Label_No->palette().color(QPalette::WindowText), f.palette().color(QPalette::Window));

    // Only three categories here; 生活情報 leaves slot 8 empty and 身体情報 leaves slot 6 empty.
    const std::pair<QPushButton*, QStringList> categories[] = {
        {f.Btn_Seikatu,
         {"移動", "移乗", "食事摂取", "主食", "副食", "排泄", "入浴", "", "生活状況", "生活環境"}},
        {f.Btn_Shintai,
         {"認知症", "精神状況", "視力", "聴力", "言語", "", "既 往 症", "現 疾 患", "医療の状況",
          "介護の状況"}},
        {f.Btn_Kenkou,
         {"感染症", "麻痺", "アレルギー", "便秘", "皮膚刺激", "睡眠", "嚥下", "入歯", "辱瘡", "口腔保清"}},
    };
    for (const auto& [button, captions] : categories) {
        click(button);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(f.Items.buttons[i]->text(), captions[i]) << i;
            EXPECT_EQ(f.Items.buttons[i]->isEnabled(), !captions[i].isEmpty()) << i;
            if (captions[i].isEmpty())
                continue;
            item(i + 1);
            EXPECT_TRUE(f.IBSQL_Show_1.isOpen()) << captions[i].toStdString();
            // Opening a table enables 削除 as well.
            EXPECT_TRUE(f.Btn_Dell->isEnabled());
        }
        click(button); // a category change empties the list and disables the actions
        EXPECT_FALSE(f.IBSQL_Show_1.isOpen());
        EXPECT_FALSE(f.Btn_Tuika->isEnabled());
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("\n").toStdString();
}

TEST_F(PhraseTest, HighestCodeDeletedIsGivenAgain) {
    click(form->Btn_Kenkou);
    item(2); // 麻痺
    apply(form->Btn_Tuika, "右半身");
    apply(form->Btn_Tuika, "左半身");
    apply(form->Btn_Tuika, "なし");
    EXPECT_EQ(stored("QZ_MAHI"), QStringList({"1:右半身", "2:左半身", "3:なし"}));
    // After each apply the form is back at editMode 9.
    EXPECT_EQ(form->editMode(), 9);

    // Row 2 is code 3, and deleting it removes the row outright. The next add gets 3 again,
    // because numbering goes from the highest code left (2) plus one.
    apply(form->Btn_Dell, QString(), 2);
    EXPECT_EQ(stored("QZ_MAHI"), QStringList({"1:右半身", "2:左半身"}));
    apply(form->Btn_Tuika, "四肢");
    EXPECT_EQ(stored("QZ_MAHI"), QStringList({"1:右半身", "2:左半身", "3:四肢"}));

    // Row 0 is code 1, so only that text is rewritten.
    apply(form->Btn_Teisei, "右片麻痺", 0);
    EXPECT_EQ(stored("QZ_MAHI"), QStringList({"1:右片麻痺", "2:左半身", "3:四肢"}));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("\n").toStdString();
}

TEST_F(PhraseTest, EmptyInputAndAMissingChoiceWriteNothing) {
    exec(dm->IBDB2_INI, "insert into QZ_IDOU (INI_NO, INI_TEXT) values (1, \"独歩\")");
    exec(dm->IBDB2_INI, "insert into QZ_IJYOU (INI_NO, INI_TEXT) values (1, \"自立\")");
    click(form->Btn_Seikatu);
    item(1);
    // The null text leaves Edit1 empty, so OK is clicked with nothing typed.
    apply(form->Btn_Tuika, QString());
    EXPECT_EQ(messages.lastText(), "追加項目を入力してください");
    EXPECT_TRUE(form->Btn_Ok->isEnabled()); // the mode stays for another try
    // 削除 is disabled while the add mode is open.
    EXPECT_FALSE(form->Btn_Dell->isEnabled());
    click(form->Btn_No);
    // In delete mode, choosing a row fills Edit1 with its text. After the text is cleared,
    // applying gives the empty-correction message and deletes nothing.
    click(form->Btn_Dell);
    form->DBGrid1->selectRow(0);
    form->DBGrid1DblClick();
    EXPECT_EQ(form->Edit1->text(), "独歩");
    form->Edit1->clear();
    click(form->Btn_Ok);
    EXPECT_EQ(messages.lastText(), "訂正項目を入力してください");
    EXPECT_EQ(stored("QZ_IDOU"), QStringList{"1:独歩"});

    // The choice of QZ_IDOU does not carry over to QZ_IJYOU.
    form->DBGrid1->selectRow(0);
    form->DBGrid1DblClick();
    item(2);
    // No row was chosen in QZ_IJYOU, so the typed text alone does not pick the row to delete.
    apply(form->Btn_Dell, "自立");
    EXPECT_EQ(messages.lastText(), "左の表からダブルクリックにて選択してください");
    EXPECT_EQ(stored("QZ_IJYOU"), QStringList{"1:自立"});
    click(form->Btn_No);
    // キャンセル brings back editMode 9 with OK off and 削除 on, as after opening a table.
    EXPECT_EQ(form->editMode(), 9);
    EXPECT_FALSE(form->Btn_Ok->isEnabled());
    EXPECT_TRUE(form->Btn_Dell->isEnabled());
}

TEST_F(PhraseTest, TextOverItsColumnIsRefusedWithAPlainLimit) {
    exec(dm->IBDB2_INI, "insert into QZ_IDOU (INI_NO, INI_TEXT) values (1, \"独歩\")");
    click(form->Btn_Seikatu);
    item(1);                                  // 移動: 100 bytes
    const QString tooLong(51, QChar(0x3042)); // 102 bytes in Shift-JIS
    // The correction of row 0 is refused first, and the long text stays in Edit1.
    apply(form->Btn_Teisei, tooLong, 0);
    EXPECT_EQ(messages.texts(), QStringList{"「移動」が長すぎます。全角50文字（半角100文字）以内で入力してください。"});
    EXPECT_EQ(form->Edit1->text(), tooLong);
    // The add is refused the same way, which gives the second message; QZ_IDOU keeps its one row.
    apply(form->Btn_Tuika, tooLong);
    EXPECT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(stored("QZ_IDOU"), QStringList{"1:独歩"});
}

TEST_F(PhraseTest, MenuOpensThePhrases) {
    dravol::TMainF menu(*dm);
    // The handler closes the phrase form through Btn_CloseClick once the menu shows it; pending()
    // of zero shows that it ran.
    modal.then(as<dravol::TTeikei_Mente_F>([](dravol::TTeikei_Mente_F* f) { f->Btn_CloseClick(); }));
    menu.Btn_Teikei_Bunn->click();
    EXPECT_EQ(modal.pending(), 0u);
}

} // namespace
