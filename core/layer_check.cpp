// Linked with one library of core/ taken whole (see CMakeLists.txt); it only has to link.
int main() {
    return 0;
}
