// image-compare A.png B.png: exit 0 when the two pictures match within the tolerance the
// screenshot tests use (mean channel difference at most 1.0, at most 0.1% of pixels off by more
// than 24), 1 when they differ, 2 when a file cannot be read. Prints the figures.
#include "engine/render/Image.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: image-compare A.png B.png\n");
        return 2;
    }
    Engine::Image a, b;
    std::string error;
    if (!Engine::LoadPng(argv[1], a, error) || !Engine::LoadPng(argv[2], b, error)) {
        std::fprintf(stderr, "image-compare: %s\n", error.c_str());
        return 2;
    }
    Engine::ImageDifference d = Engine::CompareImages(a, b, 24);
    std::printf("same size: %s, mean difference: %.3f, pixels off: %.4f%%\n", d.sameSize ? "yes" : "no", d.meanAbsolute,
                d.differingFraction * 100);
    return d.sameSize && d.meanAbsolute <= 1.0 && d.differingFraction <= 0.001 ? 0 : 1;
}
