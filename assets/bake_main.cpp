// Placeholder: the baker's owner replaces this file.
int main() { return 0; }
