/* The peer of "--decode-all" for whole-process timing: the same walk over the RP files of a
 * directory (sorted by name), every chunk flagged as a PNG decoded with libpng's simplified API
 * into 0xAARRGGBB words (BGRA bytes), one line per sheet. Usage: decode_all_libpng DIR */
#define _POSIX_C_SOURCE 200809L  /* strdup */
#include <dirent.h>
#include <png.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int by_name(const void* a, const void* b) { return strcmp(*(char* const*)a, *(char* const*)b); }

/* The caller frees the result, and size receives the count of bytes read. NULL is returned when
   the file can't be opened. An empty file still asks for one byte, so malloc(0) returning NULL
   can't pass for that failure. */
static unsigned char* read_whole(const char* path, size_t* size) {
    FILE* f = fopen(path, "rb");
    if (!f) return NULL;
    fseek(f, 0, SEEK_END);
    long n = ftell(f);
    fseek(f, 0, SEEK_SET);
    unsigned char* data = malloc(n > 0 ? (size_t)n : 1);
    *size = fread(data, 1, (size_t)n, f);
    fclose(f);
    return data;
}

/* Big-endian, high byte first: bytes 01 2C with width 2 give 300. */
static uint32_t be(const unsigned char* p, int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) v = (v << 8) | p[i];
    return v;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    DIR* d = opendir(argv[1]);
    if (!d) {
        perror(argv[1]);
        return 1;
    }
    char* names[4096];
    int count = 0;
    struct dirent* e;
    /* Names are duplicated because a later readdir may overwrite the entry it returned. */
    while ((e = readdir(d)) && count < 4096) {
        if (strncmp(e->d_name, "RP", 2) == 0) names[count++] = strdup(e->d_name);
    }
    closedir(d);
    qsort(names, (size_t)count, sizeof names[0], by_name);

    int sheets = 0;
    for (int k = 0; k < count; ++k) {
        char path[4096];
        snprintf(path, sizeof path, "%s/%s", argv[1], names[k]);
        size_t size = 0;
        unsigned char* pack = read_whole(path, &size);
        if (!pack || size < 7) {
            fprintf(stderr, "%s: unreadable\n", path);
            return 1;
        }
        /* Bit 0 of the first byte selects four-byte or two-byte chunk lengths. */
        const int width = (pack[0] & 1) ? 4 : 2;
        const uint32_t chunks = be(pack + 1, 2);
        /* Lengths start at byte 3, then comes one flag byte per chunk, then four bytes skipped
           here. With 3 chunks and four-byte lengths, the flags start at 15 and the data at 22. */
        const size_t flags_at = 3 + (size_t)chunks * (size_t)width;
        size_t at = flags_at + chunks + 4;
        for (uint32_t i = 0; i < chunks; ++i) {
            const uint32_t n = be(pack + 3 + (size_t)i * (size_t)width, width);
            if (pack[flags_at + i] == 0xFD) {
                png_image image;
                memset(&image, 0, sizeof image);
                image.version = PNG_IMAGE_VERSION;
                if (!png_image_begin_read_from_memory(&image, pack + at, n)) {
                    fprintf(stderr, "%s chunk %u: %s\n", path, i, image.message);
                    return 101;
                }
                /* This must follow the begin call, which fills in the file's own format, and
                   precede PNG_IMAGE_SIZE, which depends on it. */
                image.format = PNG_FORMAT_BGRA;
                uint32_t* pixels = malloc(PNG_IMAGE_SIZE(image));
                if (!png_image_finish_read(&image, NULL, pixels, 0, NULL)) {
                    fprintf(stderr, "%s chunk %u: %s\n", path, i, image.message);
                    return 101;
                }
                printf("%s %u %ux%u\n", names[k], i, image.width, image.height);
                free(pixels);
                ++sheets;
            }
            /* Chunks with other flags are stepped over too, or later offsets would be wrong. */
            at += n;
        }
        free(pack);
    }
    printf("decoded %d PNG sheets\n", sheets);
    return 0;
}
