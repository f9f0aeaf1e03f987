/* A Word host that is a plain C program, without Qt: it loads the add-in
 * library by its full path, exports wdCommandDispatch, answers the two
 * questions a tile command asks of Word (the document's path, and that it
 * needs no saving), and runs wdAutoOpen and then the named commands.
 *
 *   word_test_plain_host <add-in library> <document path> <command>...
 *
 * Every command received from the add-in is printed as one line
 * ("command <number>"). Exit code 0 once the commands have run. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* The operand of Word's add-in interface (platform/office/WordAddinHost.h). */
typedef struct {
    uint8_t value[8];
    uint16_t bufferSize;
    uint8_t flags;
    uint8_t reserved1;
    uint16_t fieldId;
    uint16_t reserved2;
} WordOperand;

enum { kDocumentPath = 32805, kSaveCheck = 32803 };

static const char* documentPath = "";

__attribute__((visibility("default"))) int wdCommandDispatch(uint16_t command, uint16_t dialogOption,
                                                             uint16_t argumentCount, WordOperand* arguments,
                                                             WordOperand* result)
{
    (void)dialogOption;
    (void)argumentCount;
    (void)arguments;
    printf("command %u\n", (unsigned)command);
    fflush(stdout);
    if (!result)
        return 1;
    if (command == kDocumentPath) {
        char* buffer = NULL;
        memcpy(&buffer, result->value, sizeof buffer);
        if (buffer && result->bufferSize > 0)
            snprintf(buffer, result->bufferSize, "%s", documentPath);
    } else if (command == kSaveCheck) {
        const int16_t noSaveNeeded = -1;
        memset(result->value, 0, sizeof result->value);
        memcpy(result->value, &noSaveNeeded, sizeof noSaveNeeded);
    }
    return 1;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s <add-in library> <document path> <command>...\n", argv[0]);
        return 2;
    }
    documentPath = argv[2];
    void* addin = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!addin) {
        fprintf(stderr, "%s\n", dlerror());
        return 3;
    }
    int16_t (*autoOpen)(int16_t) = (int16_t(*)(int16_t))dlsym(addin, "wdAutoOpen");
    if (!autoOpen) {
        fprintf(stderr, "no wdAutoOpen\n");
        return 3;
    }
    autoOpen(1);
    for (int i = 3; i < argc; ++i) {
        void (*command)(void) = (void (*)(void))dlsym(addin, argv[i]);
        if (!command) {
            fprintf(stderr, "no command %s\n", argv[i]);
            return 3;
        }
        command();
    }
    return 0;
}
