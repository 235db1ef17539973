/*
 * Keeps one pick list per sender on a hidden overlay over the window: a translucent rectangle, a
 * top bar with caption, back and done buttons, and the lists. SetSender hides what is open, makes
 * the sender's list on first use, refills it as its kind needs, lays everything out, shows it and
 * passes the list to the focus layer. Taps and keys end in ListBoxItemClick or DoneButtonClick,
 * which hide the overlay before calling fOnItemClick or fAfterModellauswahl. The kind of a list is
 * read from the sender's object name each time, and the window's resizes lay the overlay out
 * again.
 */
#include "ui/widgets/SubAuswahlManager.h"

#include <QComboBox>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>

#include "lang/Translate.h"
#include "ui/widgets/FocusLayer.h"
#include "ui/widgets/PageControls.h"

namespace {
constexpr int kBarHeight = 48;
constexpr int kItemHeight = 40;
constexpr int kMargin = 20;
constexpr int kMaxListHeight = 240;
// Combo items whose data holds this tag are left out of the model choice.
constexpr int kTempModellTag = -2;

// Check marks are drawn from the item's data but not toggled by the view:
// every tap, on the mark or on the text, goes through the item click, so
// a change is reported once and with the new state.
QListWidgetItem* addItem(QListWidget* list, const QString& text, bool checkable) {
    auto* item = new QListWidgetItem(text, list);
    // Each row is 40 pixels high; the width of 0 leaves the row width to the view.
    item->setSizeHint(QSize(0, kItemHeight));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (checkable)
        item->setCheckState(Qt::Unchecked);
    return item;
}

void toggleCheck(QListWidgetItem* item) {
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

QToolButton* barButton(QWidget* bar, const QString& name, QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setIcon(bar->style()->standardIcon(icon));
    button->setAutoRaise(true);
    return button;
}
}  // namespace

// The manager has no Qt parent, while every overlay widget is created under a widget of the
// window.
TSubAuswahlManager::TSubAuswahlManager(QWidget* aForm) : QObject(nullptr), fForm(aForm) {
    fBackgroundLayout = new QWidget(aForm);
    fBackgroundLayout->setObjectName(QStringLiteral("SubAuswahlLayout"));

    // The translucent layer takes every tap, so the window beneath cannot be
    // used while a list is open; a tap on it does nothing.
    fBackgroundRectangle = new QWidget(fBackgroundLayout);
    fBackgroundRectangle->setObjectName(QStringLiteral("SubAuswahlRectangle"));
    fBackgroundRectangle->setAttribute(Qt::WA_StyledBackground);
    // An alpha of 153 out of 255 is 60 % opacity.
    fBackgroundRectangle->setStyleSheet(QStringLiteral("background-color: rgba(224, 224, 224, 153);"));

    fBackPanel = new QWidget(fBackgroundLayout);
    fBackPanel->setObjectName(QStringLiteral("SubAuswahlBar"));
    fBackPanel->setAttribute(Qt::WA_StyledBackground);
    fBackPanel->setStyleSheet(
        QStringLiteral("#SubAuswahlBar { background-color: #F8F8F8; border-bottom: 1px solid #B0B0B0; }"));

    fBackLabel = new QLabel(fBackPanel);
    fBackLabel->setObjectName(QStringLiteral("SubAuswahlCaption"));
    fBackLabel->setAlignment(Qt::AlignCenter);
    // The callers decide whether a caption is translated.
    fBackLabel->setProperty(kKeepTextsProperty, true);
    fBackLabel->setStyleSheet(QStringLiteral("color: #0000FF; font-size: 14pt; font-weight: bold;"));
    fBackButton = barButton(fBackPanel, QStringLiteral("SubAuswahlBack"), QStyle::SP_ArrowBack);
    SetAccessibleCaption(fBackButton, QStringLiteral("zurück"));
    fDoneButton = barButton(fBackPanel, QStringLiteral("SubAuswahlDone"), QStyle::SP_MediaPlay);
    SetAccessibleCaption(fDoneButton, QStringLiteral("fertig"));
    // The done button is shown only for the model choice: SetSender shows it, and Hide hides it
    // again.
    fDoneButton->hide();
    connect(fBackButton, &QToolButton::clicked, this, &TSubAuswahlManager::BackButtonClick);
    connect(fDoneButton, &QToolButton::clicked, this, &TSubAuswahlManager::DoneButtonClick);

    fBackgroundLayout->hide();
    fFocusLayer = new TFocusLayer(fBackgroundLayout);
    aForm->installEventFilter(this);
    // Laid out now, so the overlay matches the window before its first resize.
    LayoutLists();
}

// The layer lives in the window's widget tree; the manager takes it along,
// since nothing else uses it (the window may already be taking it down).
TSubAuswahlManager::~TSubAuswahlManager() {
    if (fForm)
        fForm->removeEventFilter(this);
    // fBackgroundLayout is a QPointer: if the window has already deleted the layer, data() is null
    // and the delete does nothing.
    delete fBackgroundLayout.data();
}

bool TSubAuswahlManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fForm && event->type() == QEvent::Resize)
        LayoutLists();
    // Only the current list lb handles keys. Ctrl and Alt combinations, and keys that ListKey does
    // not use, go on to the list.
    if (event->type() == QEvent::KeyPress)
        if (auto* list = qobject_cast<QListWidget*>(watched); list && list == lb) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && ListKey(list, key->key()))
                return true;
        }
    return QObject::eventFilter(watched, event);
}

TSubAuswahlManager::TListKind TSubAuswahlManager::KindOf(const QWidget* sender) const {
    if (!sender)
        return TListKind::None;
    const QString name = sender->objectName();
    // Names match without regard to case. Any other name, or no sender, gives None, and the list
    // opened for it stays empty.
    if (name.compare(QStringLiteral("AuswahlFilterArt"), Qt::CaseInsensitive) == 0)
        return TListKind::Filter;
    if (name.compare(QStringLiteral("AuswahlSonderTexte"), Qt::CaseInsensitive) == 0)
        return TListKind::BemerkungsTexte;
    if (name.compare(QStringLiteral("cbModell"), Qt::CaseInsensitive) == 0)
        return TListKind::Modelle;
    return TListKind::None;
}

bool TSubAuswahlManager::IsModellauswahl() const {
    return KindOf(fSender) == TListKind::Modelle;
}
bool TSubAuswahlManager::IsBemerkungsTextAuswahl() const {
    return KindOf(fSender) == TListKind::BemerkungsTexte;
}

void TSubAuswahlManager::SetSender(QWidget* sender, int yPos, const QString& caption) {
    fSender = sender;
    Hide();
    // A null sender also gets a list of its own, stored under the key nullptr.
    lb = fListBoxDict.value(sender, nullptr);
    if (!lb) {
        lb = new QListWidget(fBackgroundLayout);
        lb->setObjectName(QStringLiteral("SubAuswahlListe_") + (sender ? sender->objectName() : QString()));
        lb->setUniformItemSizes(true);
        // Model names and remark texts are data, not captions.
        lb->setProperty(kKeepTextsProperty, KindOf(sender) != TListKind::Filter);
        fListBoxDict.insert(sender, lb);
        connect(lb, &QListWidget::itemClicked, this, &TSubAuswahlManager::ListBoxItemClick);
        lb->installEventFilter(this);
        InitListBox(lb);
        // Computed once: later refills keep the first height.
        const int height = std::min(lb->count() * std::max(kItemHeight, 25) + 5, kMaxListHeight);
        const bool modelle = KindOf(sender) == TListKind::Modelle;
        // A top of -1 marks the model list, which PlaceList stretches under the bar. Other lists
        // keep the first yPos they get, with a negative value clamped to 0.
        fListTop.insert(lb, modelle ? -1 : std::max(0, yPos));
        if (!modelle)
            lb->setFixedHeight(height);
        auto* glow = new QGraphicsDropShadowEffect(lb);
        // Opaque green glow with no offset, so it surrounds the list evenly.
        glow->setColor(QColor(0xFF008000));
        glow->setOffset(0, 0);
        glow->setBlurRadius(6);
        lb->setGraphicsEffect(glow);
        PlaceList(lb);
    }
    const TListKind kind = KindOf(sender);
    if (kind == TListKind::Modelle) {
        fDoneButton->show();
        // The model list is refilled at each opening, either rebuilt from the combo or with every
        // check cleared; the remark list is rebuilt only when its flag is set.
        FillModelle(lb);
    } else if (kind == TListKind::BemerkungsTexte) {
        FillBemerkungsTexte(lb);
    }
    LayoutLists();
    fBackgroundLayout->show();
    // The layer is raised first, then the list, and the bar last, so the bar stays above a list
    // whose top edge reaches under it.
    fBackgroundLayout->raise();
    lb->show();
    lb->raise();
    fBackLabel->setText(caption);
    // Some captions are shown as written; the list is read in the language.
    lb->setAccessibleName(TranslateText(caption));
    fBackPanel->show();
    fBackPanel->raise();
    // The arrows start on the first item when none was current yet.
    if (!lb->currentItem() && lb->count() > 0)
        lb->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    fFocusLayer->TakeFocus(lb);
}

bool TSubAuswahlManager::IsOpen() const {
    return fBackgroundLayout && fBackgroundLayout->isVisible();
}

bool TSubAuswahlManager::CloseIfOpen() {
    if (!IsOpen())
        return false;
    Cancel();
    return true;
}

// A key does what a tap on the current item does; in the model choice
// Space stands for the tap and Enter for the done button.
bool TSubAuswahlManager::ListKey(QListWidget* list, int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Space)
        return false;
    // In the model choice, Enter ends the choice as the done button does and reports the checked
    // ids.
    if (IsModellauswahl() && enter) {
        DoneButtonClick();
        return true;
    }
    QListWidgetItem* item = list->currentItem();
    // With no current item the key is still consumed.
    if (!item)
        return true;
    if (IsModellauswahl())
        item->setSelected(!item->isSelected());
    ListBoxItemClick(item);
    return true;
}

void TSubAuswahlManager::LayoutLists() {
    if (!fBackgroundLayout || !fForm)
        return;
    fBackgroundLayout->setGeometry(fForm->rect());
    const int width = fForm->width();
    fBackgroundRectangle->setGeometry(fBackgroundLayout->rect());
    fBackPanel->setGeometry(0, 0, width, kBarHeight);
    // The label spans the whole bar; the buttons, made after it, lie over its two ends.
    fBackLabel->setGeometry(0, 0, width, kBarHeight);
    fBackButton->setGeometry(0, 0, kBarHeight, kBarHeight);
    fDoneButton->setGeometry(width - kBarHeight, 0, kBarHeight, kBarHeight);
    // Every list made so far is placed again, whether it is open or not.
    for (QListWidget* list : std::as_const(fListBoxDict)) PlaceList(list);
}

// The model choice fills the layer below the bar; the other lists stand at
// their own top edge across the layer's width.
void TSubAuswahlManager::PlaceList(QListWidget* list) {
    const int width = fBackgroundLayout->width();
    const int top = fListTop.value(list, 0);
    // Example for an 800 x 600 window: the model list goes to (20, 68) at 760 x 512. A list with
    // top 100 and height 125 goes to (20, 100) at 760 x 125.
    if (top < 0)
        list->setGeometry(kMargin, kBarHeight + kMargin, std::max(0, width - 2 * kMargin),
                          std::max(0, fBackgroundLayout->height() - kBarHeight - 2 * kMargin));
    else
        list->setGeometry(kMargin, top, std::max(0, width - 2 * kMargin), list->maximumHeight());
}

void TSubAuswahlManager::InitListBox(QListWidget* list) {
    list->setUpdatesEnabled(false);
    // The kind is read from fSender, which SetSender has just set to this list's sender.
    switch (KindOf(fSender)) {
        case TListKind::Filter:
            for (const char* text : {"Geländebezeichnung", "Pilot", "aktive Piloten"})
                addItem(list, TranslateText(QString::fromUtf8(text)), true);
            break;
        case TListKind::BemerkungsTexte:
            // Sets the flag so that the fill below builds the list; without it FillBemerkungsTexte
            // returns at once.
            fMustReinitBemTexte = true;
            break;
        case TListKind::Modelle:
            // MultiSelection flips a row's selection on each tap, so several rows can stay
            // highlighted while models are picked.
            list->setSelectionMode(QAbstractItemView::MultiSelection);
            fMustReinitModelle = true;
            break;
        case TListKind::None:
            break;
    }
    list->setAlternatingRowColors(true);
    list->setUpdatesEnabled(true);
    // Filled now, so the list's first height counts its items.
    if (KindOf(fSender) == TListKind::Modelle)
        FillModelle(list);
    else if (KindOf(fSender) == TListKind::BemerkungsTexte)
        FillBemerkungsTexte(list);
}

void TSubAuswahlManager::FillModelle(QListWidget* list) {
    list->setUpdatesEnabled(false);
    // The list is rebuilt only when the flag is set (at the first fill or after
    // setMustReinitModelle); otherwise the kept rows only lose their checks, so each opening
    // starts with none checked.
    if (fMustReinitModelle) {
        fMustReinitModelle = false;
        list->clear();
        // qobject_cast gives null when the sender is not a combo or no longer exists, and the list
        // is then left empty.
        if (auto* combo = qobject_cast<QComboBox*>(fSender.data())) {
            for (int i = 0; i < combo->count(); ++i) {
                const int tag = combo->itemData(i).toInt();
                if (tag == kTempModellTag)
                    continue;
                // The combo item's tag is stored in UserRole; DoneButtonClick reports it as the
                // model id.
                addItem(list, combo->itemText(i), true)->setData(Qt::UserRole, tag);
            }
        }
    } else {
        for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
    }
    list->clearSelection();
    list->setUpdatesEnabled(true);
}

void TSubAuswahlManager::FillBemerkungsTexte(QListWidget* list) {
    // The rows are kept until the flag is set again. If no texts are set, the list is cleared and
    // stays empty.
    if (!fMustReinitBemTexte)
        return;
    fMustReinitBemTexte = false;
    list->clear();
    if (fBemerkungsTexte)
        for (const QString& text : *fBemerkungsTexte) addItem(list, text, false);
}

void TSubAuswahlManager::ListBoxItemClick(QListWidgetItem* item) {
    const TListKind kind = KindOf(fSender);
    if (kind == TListKind::Modelle) {
        // A tap on a model only toggles its check; the choice stays open until done.
        toggleCheck(item);
        return;
    }
    // A filter item flips before the callback, so the callback reads its new state. Remark texts
    // have no check mark and simply close the list.
    if (kind == TListKind::Filter)
        toggleCheck(item);
    // The list is hidden before the callback, so a list that the callback opens is not hidden
    // afterwards.
    Hide();
    if (fOnItemClick)
        fOnItemClick(fSender, item);
}

void TSubAuswahlManager::DoneButtonClick() {
    Hide();
    // Nothing is reported when there is no handler, when the sender is not the model combo, or
    // when no list exists yet; the overlay is hidden in each case.
    if (!fAfterModellauswahl || !IsModellauswahl() || !lb)
        return;
    QList<int> ids;
    // The ids come in list order, which is the combo's order without the items carrying the
    // skipped tag.
    for (int i = 0; i < lb->count(); ++i)
        if (lb->item(i)->checkState() == Qt::Checked)
            ids << lb->item(i)->data(Qt::UserRole).toInt();
    fAfterModellauswahl(fSender, ids);
}

void TSubAuswahlManager::BackButtonClick() {
    Hide();
}

void TSubAuswahlManager::Hide() {
    if (!fBackgroundLayout)
        return;
    fBackgroundLayout->hide();
    // Every list is hidden, not only lb, and so is the done button, which only the model choice
    // shows again.
    for (QListWidget* list : std::as_const(fListBoxDict)) list->hide();
    fDoneButton->hide();
}
