/* A small host: converts one colour between two profiles, or without arguments shows a few sRGB colours.

       lum_convert sRGB LD50 1 0.5 0

   A profile is the code of a built-in one or the name of a file. Channels run over 0..1, except that Lab has
   its own units. */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lum/host.h"
#include "lum/lum.h"

enum { kMaxChannels = 15 };

static LUMSuites lum;

static void Stop(const char* subject, const char* problem) {
  fprintf(stderr, "lum_convert: %s: %s\n", subject, problem);
  exit(EXIT_FAILURE);
}

static void Check(LUMResult result, const char* subject, const char* problem) {
  char text[80];
  if (result == kLUMSuccess) return;
  snprintf(text, sizeof text, "%s (%c%c%c%c)", problem, (char)(result >> 24), (char)(result >> 16),
           (char)(result >> 8), (char)result);
  Stop(subject, text);
}

/* Tries a name of four characters as a code first. That result is not checked: if the profile is
   still NULL, the name is opened as a file, so a file may have a name of four characters too. The
   caller must release the profile. */
static LUMProfile* OpenProfile(const char* name) {
  LUMProfile* profile = NULL;
  if (strlen(name) == 4) lum.ProfileFromCode(&profile, LUM_CODE(name[0], name[1], name[2], name[3]));
  if (profile) return profile;

  FILE* file = fopen(name, "rb");
  if (!file) Stop(name, "neither a built-in profile nor a file");
  const long size = fseek(file, 0, SEEK_END) == 0 ? ftell(file) : 0;
  /* A failed seek or ftell gives a size of 0 or less, which leaves `bytes` NULL and ends in the
     message below. The upper bound keeps the later cast to uint32_t exact. */
  void* bytes = size > 0 && size < INT32_MAX ? malloc((size_t)size) : NULL;
  rewind(file);
  /* Asks for one item of the whole size, so a short read returns 0. */
  if (!bytes || fread(bytes, (size_t)size, 1, file) != 1) Stop(name, "cannot be read");
  Check(lum.MakeBufferProfile(&profile, bytes, (uint32_t)size), name, "not a usable profile");
  free(bytes);
  fclose(file);
  return profile;
}

/* One pixel of words on which 32768 stands for 1.0. The library's own CMYK is 1.0 minus the ink. */
static LUMBufferDescriptor DescribePixel(uint16_t* words, uint32_t space, uint32_t channels) {
  /* Whatever is not set here is 0, which suits a single pixel, as there is no next pixel or row to
     step to. The descriptor points into `words`, which must outlive it. */
  LUMBufferDescriptor pixel = {.colorSpace = space, .channelCount = channels, .bytesPerComponent = 2};
  for (uint32_t c = 0; c < channels; ++c) {
    pixel.channels[c].pointer = (uint8_t*)&words[c];
    pixel.channels[c].inverted = space == kLUMSpaceCMYK;
  }
  return pixel;
}

/* A channel's word is Zero + Unit * its value. */
static double Zero(uint32_t space, uint32_t channel) {
  /* For Lab, an a of -10 becomes 16384 - 128 * 10 = 15104, and an L of 50 becomes 327.68 * 50 =
     16384. */
  return space == kLUMSpaceLab && channel > 0 ? 16384 : 0;
}
static double Unit(uint32_t space, uint32_t channel) {
  return space != kLUMSpaceLab ? 32768 : channel > 0 ? 128 : 327.68;
}

static void PrintConverted(const char* from, const char* to, char* const* values, uint32_t count) {
  LUMProfile* source = OpenProfile(from);
  LUMProfile* destination = OpenProfile(to);
  LUMTransform* transform;
  Check(lum.MakeColorTransform(&transform, source, destination, kLUMRelativeColorimetric, NULL), from,
        "cannot be converted to the second profile");
  lum.UnReferenceProfile(source);
  lum.UnReferenceProfile(destination);

  uint32_t inputSpace, outputSpace, inputs, outputs;
  lum.TransformColorSpaces(transform, &inputSpace, &outputSpace);
  lum.TransformComponents(transform, &inputs, &outputs);
  /* Must come before the loop, which reads as many values as the transform has inputs. */
  if (count != inputs) Stop(from, "needs one value for each of its channels");

  uint16_t input[kMaxChannels], output[kMaxChannels];
  for (uint32_t c = 0; c < inputs; ++c) {
    char* end;
    const double word = Zero(inputSpace, c) + Unit(inputSpace, c) * strtod(values[c], &end);
    /* Refuses text without a number at its start as well as text with something after the number. */
    if (end == values[c] || *end) Stop(values[c], "not a number");
    /* Phrased as a negation so that NaN, which strtod can return, is refused too. What is below
       32768.5 rounds to 32768 at most, the word for 1.0. */
    if (!(word >= 0 && word < 32768.5)) Stop(values[c], "out of range");
    input[c] = (uint16_t)(word + 0.5);
  }

  const LUMBufferDescriptor in = DescribePixel(input, inputSpace, inputs);
  const LUMBufferDescriptor out = DescribePixel(output, outputSpace, outputs);
  Check(lum.ApplyGeneral(transform, &in, &out, 1, 1, NULL), from, "the conversion failed");
  lum.UnReferenceTransform(transform);

  for (uint32_t c = 0; c < outputs; ++c) {
    /* Undoes the scaling of the inputs. Three columns of 7 and two spaces make 23 characters, the
       width of the headings in ShowSamples. */
    printf(c > 0 ? " %7.*f" : "%7.*f", outputSpace == kLUMSpaceLab ? 2 : 3,
           (output[c] - Zero(outputSpace, c)) / Unit(outputSpace, c));
  }
}

static void ShowSamples(void) {
  static char* const colors[][3] = {
      {"1", "0", "0"}, {"0", "1", "0"}, {"0", "0", "1"}, {"1", "0.5", "0"}, {"0.5", "0.5", "0.5"}};
  printf("%-11s %23s %23s\n", "sRGB", "Lab D50", "Orvel RGB (1998)");
  for (size_t i = 0; i < sizeof colors / sizeof *colors; ++i) {
    printf("%-3s %-3s %-3s ", colors[i][0], colors[i][1], colors[i][2]);
    PrintConverted("sRGB", "LD50", colors[i], 3);
    printf(" ");
    PrintConverted("sRGB", "OV98", colors[i], 3);
    printf("\n");
  }
}

int main(int argc, char** argv) {
  /* Two or three arguments lack a destination or a value; none at all is allowed and shows the
     samples. */
  if (argc == 2 || argc == 3) Stop("usage", "lum_convert [SOURCE DESTINATION VALUE...]");
  if (!LUMInitialize(LUMHostGetProcAddress, NULL) || !LUMHostBindSuites(&lum)) Stop("LUM", "does not start");
  if (argc > 3) {
    /* For `sRGB LD50 1 0.5 0` argc is 6, which leaves 3 values. */
    PrintConverted(argv[1], argv[2], argv + 3, (uint32_t)argc - 3);
    printf("\n");
  } else {
    ShowSamples();
  }
  LUMTerminate();
  return EXIT_SUCCESS;
}
