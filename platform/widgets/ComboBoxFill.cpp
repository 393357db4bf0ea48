#include "platform/widgets/ComboBoxFill.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>

ComboBoxFill::ComboBoxFill(QComboBox *box) : m_box(box)
{
    m_box->clear();
    m_quiet.emplace(m_box);
}

ComboBoxFill::~ComboBoxFill() { m_box->setCurrentIndex(-1); }

void ComboBoxFill::add(const QString &text, const QVariant &data) { m_box->addItem(text, data); }

namespace {

// The least room left between a widened box and the control beside it.
constexpr int kGap = 4;

// The width the closed box gives the text of its entry.
int TextRoom(const QComboBox *box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_All;
    // The style draws the entry one pixel in from each side of its field.
    return box->style()
               ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
               .width()
        - 2;
}

// The widest the box may become without reaching a control to its right or the edge of its
// parent.
int RoomBeside(const QComboBox *box)
{
    const QWidget *parent = box->parentWidget();
    if (!parent)
        return box->width();
    const QRect own = box->geometry();
    int right = parent->contentsRect().right() + 1 - kGap;
    for (const QWidget *other : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect place = other->geometry();
        if (other != box && !other->isWindow() && place.left() > own.left()
            && place.top() <= own.bottom() && place.bottom() >= own.top())
            right = qMin(right, place.left() - kGap);
    }
    return right - own.left();
}

// Makes each entry of its box read whole once the entries, the font or the style have
// changed: the open list at least as wide as the widest entry, and the closed box widened for
// it as far as the room beside it allows (the layout's places and the other controls stay).
// The entries come one by one: they are measured once, when the program handles events
// again, before the user can open the list.
class EntriesWhole : public QObject {
public:
    explicit EntriesWhole(QComboBox *box) : QObject(box), m_box(box)
    {
        setObjectName(QStringLiteral("EntriesWhole"));
        m_measure.setSingleShot(true);
        m_measure.setInterval(0);
        connect(&m_measure, &QTimer::timeout, this, &EntriesWhole::measure);
        QAbstractItemModel *model = box->model();
        const auto later = [this] { m_measure.start(); };
        connect(model, &QAbstractItemModel::rowsInserted, this, later);
        connect(model, &QAbstractItemModel::rowsRemoved, this, later);
        connect(model, &QAbstractItemModel::dataChanged, this, later);
        connect(model, &QAbstractItemModel::modelReset, this, later);
        connect(model, &QAbstractItemModel::layoutChanged, this, later);
        box->installEventFilter(this);
        m_measure.start();
    }
    void measureLater() { m_measure.start(); }

protected:
    // Watches the box alone; it reads no member of the box here, as the filter still sees
    // the events of a box that is being destroyed.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_measure.start();
        return false;
    }

private:
    void measure()
    {
        if (!m_box)
            return;
        QAbstractItemView *view = m_box->view();
        int list = 0;
        int text = 0;
        const QFontMetrics metrics = m_box->fontMetrics();
        for (int row = 0; row < m_box->count(); ++row) {
            list = qMax(list, view->sizeHintForIndex(m_box->model()->index(row, m_box->modelColumn()))
                                  .width());
            text = qMax(text, metrics.horizontalAdvance(m_box->itemText(row))
                                  + (m_box->itemIcon(row).isNull() ? 0 : m_box->iconSize().width() + 4));
        }
        // A list longer than the box shows at once has a scroll bar beside the entries.
        list += 2 * view->frameWidth();
        if (m_box->count() > m_box->maxVisibleItems())
            list += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        view->setMinimumWidth(list);

        const int lacking = text - TextRoom(m_box);
        const int width = qMin(m_box->width() + lacking, RoomBeside(m_box));
        if (lacking > 0 && width > m_box->width())
            m_box->resize(width, m_box->height());
    }

    QPointer<QComboBox> m_box;
    QTimer m_measure;
};

} // namespace

void ShowEntriesWhole(QComboBox *box)
{
    if (auto *watch = box->findChild<EntriesWhole *>(QStringLiteral("EntriesWhole"),
                                                     Qt::FindDirectChildrenOnly))
        watch->measureLater();
    else
        new EntriesWhole(box);
}
