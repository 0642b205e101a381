#pragma once

#include "platform/AppError.h"
#include "platform/Database.h"
#include "platform/Records.h"

#include <QObject>
#include <QString>
#include <array>
#include <memory>

namespace stelvane {

class RecordSet;

// The user's own catalog: StelvaneUserList.mdb in the data folder, table
// UserObjects, edited one record at a time.
namespace userobjects {

// The editor's boxes, numbered as the window numbers them.
enum Field : int
{
    Category = 0,
    ObjectNum = 1,
    Name = 2,
    Type = 3,
    RAHour = 4,
    RAMinute = 5,
    DecSign = 6,
    DecDeg = 7,
    DecMinute = 8,
    Magnitude = 9,
    Constellation = 10,
    Info = 11,
};
constexpr int kFieldCount = 12;

// The table's column of each box.
QString columnOf(int field);

// The editor's query: every object in category and number order.
QString editorQuery();

// What leaving a box makes of its text: the object number trimmed and
// right-justified in ten characters; a coordinate the absolute value of its
// leading number. refusal is the message when the value breaks the box's
// rule (the text is normalised all the same); error is set for an object
// number that cannot fit ten characters and for a coordinate whose number
// is too large for a double (the text is then kept).
struct FieldCheck
{
    QString text;
    QString refusal;
    Status error;
};
FieldCheck checkField(int field, const QString& text, const QString& decDegText);

// Every double quote removed: the record files the objects are exported to
// do not escape them.
QString withoutQuotes(const QString& text);

} // namespace userobjects

// The user-catalog editor without its window: the boxes of the current
// record, written back when the record is left (a move, a find, Add, Save,
// Close), and a new record that stays pending until it is stored or given
// up. A record whose coordinates break their rules is never stored.
class UserObjectEditor : public QObject
{
    Q_OBJECT

public:
    // The editor on an open user catalog; the first record is current.
    explicit UserObjectEditor(DatabasePtr catalog, QObject* parent = nullptr);
    ~UserObjectEditor() override;

    // Runs the query; a failure leaves the set empty.
    Status open();

    Records& records();

    const QString& box(int field) const { return m_boxes[static_cast<size_t>(field)]; }
    // A change made in a box (by the user or by a box's rule).
    void setBox(int field, const QString& text);

    bool addMode() const { return m_addMode; }
    bool pendingNew() const { return m_pendingNew; }
    // A stored record or a pending new one is in the boxes.
    bool showsRecord() const;

    // " Record: 3 of 7", " Record: New of 8" for a pending new record, empty
    // when no record is shown.
    QString counterText() const;
    // "-" when the sign box holds a south sign as every reader of a
    // position takes it ("-", blanks around it or not), else "+".
    QString signCaption() const;
    // The sign button: the box becomes the other side, "+" or "-".
    void flipSign();

    // What storing the current record gave.
    struct Store
    {
        enum class Outcome
        {
            Stored,  // written, or nothing to write
            Refused, // a coordinate breaks its rule: message, field to fix
            Failed   // the database refused it
        };
        Outcome outcome = Outcome::Stored;
        QString message;
        int field = -1;
        AppError error;
        bool ok() const { return outcome == Outcome::Stored; }
    };

    // Writes the current record's changed boxes (or the pending new record).
    Store storeCurrent();

    // The moves store the current record first and do nothing when it
    // cannot be stored. Next and Previous stop at the last and first record.
    Store moveFirst();
    Store moveLast();
    Store moveNext();
    Store movePrevious();
    // Finds store first too; found tells whether the record moved.
    Store find(const Records::Predicate& match, int direction, bool* found);

    // Add: a blank new record (Magnitude " ", sign "+") becomes current.
    Store add();
    // Save in add mode, Re-sort otherwise: stores, reads the set anew in
    // its order and shows the first record.
    Store saveOrResort();
    // Deletes the current record; the one after it is shown (the new last
    // one after deleting the last).
    Status deleteCurrent();
    // Gives up the pending new record and shows the record that was current
    // before Add (or the first); add mode ends.
    void abandonNew();

Q_SIGNALS:
    // The boxes show another record (or the pending new one).
    void recordShown();
    // The add mode changed.
    void modeChanged(bool addMode);

private:
    Store afterStore(const std::function<void()>& step);
    void showCurrent();
    void setAddMode(bool on);

    std::unique_ptr<RecordSet> m_set;
    std::array<QString, userobjects::kFieldCount> m_boxes;
    std::array<bool, userobjects::kFieldCount> m_changed{};
    bool m_addMode = false;
    bool m_pendingNew = false;
    qint64 m_beforeAdd = -1;
};

} // namespace stelvane
