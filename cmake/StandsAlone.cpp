// The program of a layer check (kelvo_stands_alone): it is built, never run.
// Linking it pulls in every object of the library checked.
int main() { return 0; }
