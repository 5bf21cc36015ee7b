// Linked with every object of the core and nothing of the widgets: if any
// core object needs a widget symbol, this program does not link.
int main() {
    return 0;
}
