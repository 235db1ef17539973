#pragma once
// The one table of the window's pages (PageTable.cpp): each page's class,
// its page name (objectName), and the menu item that opens it with its
// place in the menu. The window makes a page from its row when the page is
// first needed (shown, or asked for by another page), adds it to the page
// stack at its row's place and builds its menu from the rows; the tests
// read the same table.

#include <span>
#include <typeinfo>

#include "ui/window/MenuList.h"

class IPageHost;
class TPage;

struct TPageRow {
    // The page's name; its class's constructor gives it the same one.
    const char* Name;
    const std::type_info* Type;
    TPage* (*Make)(IPageHost& host);
    // The menu item that opens the page: its name and German text (none
    // when empty), its place among the items of the menu (the items stand
    // in the order of their places; PageTable.cpp lists them) and how the
    // menu shows it.
    const char* MenuItem;
    const char* MenuText;
    int MenuPlace;
    TMenuList::TItemKind MenuKind;
    // What the item does on the page; none shows the page.
    void (*MenuAction)(TPage& page);
};

// The pages in the order of the page stack, the overview first.
std::span<const TPageRow> PageTable();
// The row of the page of that name or class; none for another.
const TPageRow* PageRowOf(const char* name);
const TPageRow* PageRowOf(const std::type_info& type);
