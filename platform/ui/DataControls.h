// Data-aware controls: each shows one field of a dataset's current row and follows it as the row
// moves, opens or closes (empty when the query is closed or has no rows). The navigator moves the row.
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <array>

#include "platform/ui/DataLink.h"

class QToolButton;

namespace platform::db {
class Query;
}

namespace platform::ui {

// A label showing a field (numbers, day texts); with a look-up list it shows the key's text.
class DataText : public QLabel {
    Q_OBJECT
public:
    explicit DataText(QWidget* parent = nullptr);
    void bind(db::Query* query, const QString& field) { link_->bind(query, field); }
    void setLookup(const DataLookupList* lookup) { link_->setLookup(lookup); }
    DataLink* link() const { return link_; }

private:
    DataLink* link_;
};

// An edit box showing a field; read-only unless set otherwise (what is typed is the form's to read).
class DataEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DataEdit(QWidget* parent = nullptr);
    void bind(db::Query* query, const QString& field) { link_->bind(query, field); }
    void setLookup(const DataLookupList* lookup) { link_->setLookup(lookup); }
    DataLink* link() const { return link_; }

private:
    DataLink* link_;
};

// A memo showing a text blob or string field; the stored CR LF line ends become the memo's lines.
class DataMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DataMemo(QWidget* parent = nullptr);
    void bind(db::Query* query, const QString& field) { link_->bind(query, field); }
    DataLink* link() const { return link_; }

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    DataLink* link_;
};

// A check box ticked when the field reads the checked value ("y" unless set; compared without regard
// to case). Read-only unless set otherwise: a click does not change what the row holds.
class DataCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DataCheckBox(QWidget* parent = nullptr);
    void bind(db::Query* query, const QString& field) { link_->bind(query, field); }
    void setCheckedValue(const QString& value);
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool isReadOnly() const { return readOnly_; }
    DataLink* link() const { return link_; }

protected:
    void nextCheckState() override;

private:
    void refresh();
    DataLink* link_;
    QString checkedValue_ = QStringLiteral("y");
    bool readOnly_ = true;
};

// First, prior, next and last buttons over a query; each is disabled where it cannot move (at the
// ends, with no rows, with no query or a closed one). Reads the whole result when the query opens,
// so that it knows where the end is.
class DataNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last };
    Q_ENUM(Button)

    explicit DataNavigator(QWidget* parent = nullptr);
    void setQuery(db::Query* query);
    db::Query* query() const;
    QToolButton* button(Button which) const;

signals:
    void moved(Button which); // after the query moved by a button

private:
    void refresh();
    void press(Button which);
    DataLink* link_;
    std::array<QToolButton*, 4> buttons_{};
    QMetaObject::Connection fetchOnOpen_;
};

// A drop-down list of a list query's rows (display field) chosen by key (key field). Bound to a data
// field, it shows the row whose key equals the field's value in the current row; unbound, the form sets
// and reads the key value. The dataset is read-only: a choice is reported, never written to it.
class DataLookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DataLookupCombo(QWidget* parent = nullptr);
    void setList(db::Query* list, const QString& keyField, const QString& listField);
    void bind(db::Query* query, const QString& field); // optional; nullptr unbinds
    QVariant keyValue() const;                         // as last set or chosen; kept when no row matches
    void setKeyValue(const QVariant& key);             // shows the matching row, or nothing
    const DataLookupList& lookup() const { return *list_; }
    DataLink* link() const { return link_; }

signals:
    void keyValueChosen(const QVariant& key); // the user chose a row

private:
    void fillItems();
    void showKey();
    DataLookupList* list_;
    DataLink* link_;
    QVariant key_;
    bool bound_ = false;
};

} // namespace platform::ui
