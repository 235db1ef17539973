/*
 * Edits the remark-text list of the central object. btEditBemerkungstexteClick copies the held
 * texts into the list widget and shows the page. New and clicked texts go through a one-line
 * prompt, and deleting asks first. Save writes the list back into the central object, flags the
 * pick list for a rebuild, writes the file and returns to the overview. Until then
 * HoldsUnsavedInput compares the shown texts with the held ones, and keys on the list run edit and
 * delete.
 */
#include "ui/settings/BemerkungstextePage.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Prompter.h"
#include "core/VantreloObjects.h"
#include "lang/Translate.h"
#include "ui/widgets/PageControls.h"
#include "ui/widgets/SubAuswahlManager.h"

TBemerkungstextePage::TBemerkungstextePage(IPageHost& host)
    : TPage(QStringLiteral("tabBemerkungstexte"), host),
      fLvBemerkungstexte(new QListWidget(this)),
      fBtSaveBemerkungstexte(NamedButton(QStringLiteral("btSaveBemerkungstexte"), QStringLiteral("Speichern"), this)),
      fImageAddText(ToolBarButton(QStringLiteral("ImageAddText"), QStyle::SP_FileDialogNewFolder,
                                  QStringLiteral("neuer Text"), this)),
      fImageDeleteText(
          ToolBarButton(QStringLiteral("ImageDeleteText"), QStyle::SP_TrashIcon, QStringLiteral("Löschen"), this)) {
    PageLayout()->addWidget(TitleBar(QStringLiteral("RectangleBemerkungstexte"), QStringLiteral("lbBemerkungstexte"),
                                     QStringLiteral("Texte bearbeiten"), this));
    auto* tools = new QHBoxLayout;
    tools->addWidget(fImageAddText);
    tools->addStretch();
    tools->addWidget(fImageDeleteText);
    PageLayout()->addLayout(tools);
    fLvBemerkungstexte->setObjectName(QStringLiteral("lvBemerkungstexte"));
    SetAccessibleCaption(fLvBemerkungstexte, QStringLiteral("Texte bearbeiten"));
    SetAccessibleCaption(fImageAddText, QStringLiteral("neuer Text"));
    SetAccessibleCaption(fImageDeleteText, QStringLiteral("Löschen"));
    // The user's own texts: the language switch leaves them alone.
    fLvBemerkungstexte->setProperty(kKeepTextsProperty, true);
    fLvBemerkungstexte->setMinimumHeight(240);
    PageLayout()->addWidget(fLvBemerkungstexte, 1);
    PageLayout()->addWidget(fBtSaveBemerkungstexte);

    connect(fImageAddText, &QToolButton::clicked, this, [this] { DoNewEditBemerkungstexte(nullptr); });
    connect(fLvBemerkungstexte, &QListWidget::itemClicked, this, &TBemerkungstextePage::DoNewEditBemerkungstexte);
    connect(fImageDeleteText, &QToolButton::clicked, this, &TBemerkungstextePage::ImageDeleteTextClick);
    connect(fBtSaveBemerkungstexte, &QPushButton::clicked, this, &TBemerkungstextePage::btSaveBemerkungstexteClick);
    // Without this filter, Return, F2 and Delete on the list would never reach eventFilter.
    fLvBemerkungstexte->installEventFilter(this);
    SetTabOrder();
}

// Add and delete above the list, Speichern below it.
void TBemerkungstextePage::SetTabOrder() {
    SetTabChain({fImageAddText, fImageDeleteText, fLvBemerkungstexte, fBtSaveBemerkungstexte});
}

bool TBemerkungstextePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != fLvBemerkungstexte || event->type() != QEvent::KeyPress)
        return TPage::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // A modified key, such as Shift+Delete, is left to the list's own handling.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return false;
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            // Return, Enter and F2 are consumed even when no item is current, so they do nothing
            // more then.
            if (QListWidgetItem* item = fLvBemerkungstexte->currentItem())
                DoNewEditBemerkungstexte(item);
            return true;
        case Qt::Key_Delete:
            ImageDeleteTextClick();
            return true;
        default:
            return false;
    }
}

bool TBemerkungstextePage::HoldsUnsavedInput() const {
    TVantrelo* vantrelo = Vantrelo();
    if (!vantrelo)
        return false;
    QStringList shown;
    for (int i = 0; i < fLvBemerkungstexte->count(); ++i) shown << fLvBemerkungstexte->item(i)->text();
    // The texts are compared in order: a shown ["a","b"] against a held ["b","a"] counts as
    // unsaved.
    return shown != vantrelo->BemerkungsTexte();
}

void TBemerkungstextePage::btEditBemerkungstexteClick() {
    // Painting is held back while the whole list is refilled.
    fLvBemerkungstexte->setUpdatesEnabled(false);
    fLvBemerkungstexte->clear();
    fLvBemerkungstexte->addItems(Vantrelo()->BemerkungsTexte());
    fLvBemerkungstexte->setUpdatesEnabled(true);
    Host().ShowPage(this);
}

void TBemerkungstextePage::DoNewEditBemerkungstexte(QListWidgetItem* aItem) {
    // A new text starts empty; an edit starts from the item's text. Cancelling the prompt changes
    // nothing.
    QString value = aItem ? aItem->text() : QString();
    if (!Prompter()->inputLine(TranslateText(QStringLiteral("neuer Text")), QString(), value))
        return;
    // One text is one line of the file: a line break would make it two.
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A blank answer adds nothing and leaves an edited item with its old text, so an item can only
    // be removed with delete.
    if (value.trimmed().isEmpty())
        return;
    if (aItem)
        aItem->setText(value);
    else
        fLvBemerkungstexte->addItem(value);
}

void TBemerkungstextePage::ImageDeleteTextClick() {
    QListWidgetItem* item = fLvBemerkungstexte->currentItem();
    // The current item may be unselected, and then nothing is deleted.
    if (!item || !item->isSelected())
        return;
    const QString question =
        TranslateText(QStringLiteral("Text löschen?")) + QStringLiteral(" \"") + item->text() + QLatin1Char('"');
    if (Prompter()->question(question, false, TDialogKind::Warning))
        delete item;
}

bool TBemerkungstextePage::btSaveBemerkungstexteClick() {
    // The held list is replaced before the file is written, so after a failed write it already
    // holds the shown texts, and HoldsUnsavedInput then reports nothing unsaved.
    QStringList& texte = Vantrelo()->BemerkungsTexte();
    texte.clear();
    for (int i = 0; i < fLvBemerkungstexte->count(); ++i) texte.append(fLvBemerkungstexte->item(i)->text());
    // The pick list shows what the central object holds, stored or not.
    if (TSubAuswahlManager* manager = Host().AuswahlManager())
        manager->setMustReinitBemTexte(true);
    QString error;
    if (!Vantrelo()->SaveBemerkungsTexte(&error)) {
        Prompter()->message(TranslateText(QStringLiteral("Fehler beim Speichern:")) + QLatin1Char(' ') + error);
        return false;
    }
    // The overview is shown only after a successful write; on an error the page stays open with
    // the message.
    Host().ShowUebersicht();
    return true;
}
