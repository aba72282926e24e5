/* How a host describes its pixels. */
#ifndef LUM_PIXELS_H
#define LUM_PIXELS_H

#include "lum/base.h"

/* The ICC colour spaces. "2CLR" to "9CLR" and "ACLR" to "FCLR" are those of 2 to 15 other channels. */
enum {
  kLUMSpaceGray = LUM_CODE('G', 'R', 'A', 'Y'),
  kLUMSpaceRGB = LUM_CODE('R', 'G', 'B', ' '),
  kLUMSpaceLab = LUM_CODE('L', 'a', 'b', ' '),
  kLUMSpaceXYZ = LUM_CODE('X', 'Y', 'Z', ' '),
  kLUMSpaceYCbCr = LUM_CODE('Y', 'C', 'b', 'r'),
  kLUMSpaceCMYK = LUM_CODE('C', 'M', 'Y', 'K')
};

/* A packing names the whole layout of pixels that follow one another without gaps, at any address. Samples
   are bytes (8), words on which 32768 and above stand for 1.0 (15) or floats, in the processor's byte
   order. A padded pixel has one unused sample ahead of its three channels.

   Besides these, "2clr" to "Fclr" are 2 to 15 bytes and "2CLR" to "FCLR" as many words.

   "CS01" to "CS0C" are 8 bytes each, with the channels first. Those of words on 0..65535 are gray (01),
   RGB (02), CMYK ink (03), Lab as in ICC version 4 (04) and version 2 (05), and any three (07) or four
   (08) channels; 06 is XYZ with 32768 for 1.0; 09 to 0C are five to eight bytes. */
typedef uint32_t LUMPacking;

enum {
  kLUMPackNull = LUM_CODE('n', 'u', 'l', 'l'),          /* no pixels, for a transform that needs no source */
  kLUMPackGray8 = LUM_CODE('g', '8', 'k', '0'),         /* 0 is black */
  kLUMPackGray8Inverted = LUM_CODE('g', '8', 'w', '0'), /* 0 is white */
  kLUMPackGray15 = LUM_CODE('G', '1', '5', 'K'),
  kLUMPackGrayFloat = LUM_CODE('g', 'f', 'k', '0'),
  kLUMPackRGB8 = LUM_CODE('r', 'g', 'b', ' '), /* three bytes */
  kLUMPackPaddedRGB8 = LUM_CODE('p', 'r', 'g', 'b'),
  kLUMPackPaddedRGB15 = LUM_CODE('P', 'R', 'G', 'B'),
  kLUMPackPaddedRGB16 = LUM_CODE('X', 'R', 'G', 'B'), /* 0..65535 */
  kLUMPackPaddedRGBFloat = LUM_CODE('f', 'R', 'G', 'B'),
  kLUMPackLab8 = LUM_CODE('l', 'a', 'b', ' '), /* three bytes; 128 is an a* or b* of 0 */
  kLUMPackPaddedLab8 = LUM_CODE('p', 'l', 'a', 'b'),
  kLUMPackPaddedLab15 = LUM_CODE('P', 'L', 'A', 'B'), /* a and b are 128 times the byte */
  kLUMPackPaddedXYZ15 = LUM_CODE('P', 'X', 'Y', 'Z'), /* runs on to 65535, just under 2.0 */
  kLUMPackPaddedXYZFloat = LUM_CODE('f', 'X', 'Y', 'Z'),
  kLUMPackABC8 = LUM_CODE('a', 'b', 'c', ' '), /* three bytes of any colour space */
  kLUMPackPaddedABC8 = LUM_CODE('p', 'a', 'b', 'c'),
  kLUMPackPaddedABC15 = LUM_CODE('p', 'A', 'B', 'C'),
  kLUMPackABCD8 = LUM_CODE('a', 'b', 'c', 'd'), /* four channels of any colour space */
  kLUMPackABCD15 = LUM_CODE('A', 'B', 'C', 'D'),
  kLUMPackCMYK8 = LUM_CODE('c', 'm', 'y', 'k'),    /* 255 minus the ink */
  kLUMPackCMYK8Ink = LUM_CODE('c', 'm', 'y', 'w'), /* the ink itself */
  kLUMPackCMYK15 = LUM_CODE('C', 'M', 'Y', 'K')    /* 32768 minus the ink */
};

/* How the samples of a buffer that is described channel by channel are encoded. A combination that the
   colour space and sample size do not allow is "uPac". */
enum {
  /* Words run over 0..65535, not 0..32768; a* and b* are 0 at 0x8000. Not for XYZ. */
  kLUMBufferFullRange = 0x1,
  /* a and b are two's complement bytes or words. */
  kLUMBufferSignedLab = 0x2,
  /* Lab words as in ICC version 2: L* 100 at 0xFF00, a* and b* 0 at 0x8000. */
  kLUMBufferLabV2 = 0x4,
  /* Words are in the other byte order. */
  kLUMBufferByteSwapped = 0x8,
  /* The first channel of a bit-packed pixel takes the lowest bits, not the highest. */
  kLUMBufferFirstChannelLow = 0x10,
  /* Bit-packed pixels, placed by channel 0: RGB in a word, or XYZ or Lab in a 4-byte component. */
  kLUMBufferPacked555 = 0x20,
  kLUMBufferPacked565 = 0x40,
  kLUMBufferPacked101010 = 0x80,
  /* Lab words as in ICC version 4: L* 100 at 0xFFFF, a* and b* 0 at 0x8080. */
  kLUMBufferLabV4 = 0x100
};

enum { kLUMMaxBufferChannels = 64 };

/* Where one channel's samples lie. The address and both distances, which may be negative, are multiples
   of the sample size. */
typedef struct LUMBufferChannel {
  uint8_t* pointer;  /* the first sample */
  int32_t rowStride; /* bytes from one row to the next */
  int32_t pixelStep; /* bytes from one pixel to the next */
  uint32_t inverted; /* not 0: stored as 1.0 minus the value. Not for Lab, XYZ or bit-packed pixels. */
} LUMBufferChannel;

/* A rectangle of pixels. With a packing, only the origins and channels[0].pointer count besides, and the
   rows follow one another without gaps. With a packing of 0 it is described channel by channel. */
typedef struct LUMBufferDescriptor {
  LUMPacking packing;
  uint32_t colorSpace;
  uint32_t channelCount;
  uint32_t bytesPerComponent; /* 1, 2 or 4 */
  uint32_t flags;
  uint32_t rowOrigin; /* the rectangle's place in the whole image, by which a checkerboard is laid out */
  uint32_t columnOrigin;
  LUMBufferChannel channels[kLUMMaxBufferChannels];
} LUMBufferDescriptor;

#endif
