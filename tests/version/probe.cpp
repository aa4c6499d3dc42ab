// An executable for the version tests; only its file matters.
int main() {
    return 0;
}
