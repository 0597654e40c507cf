/* Result codes of the ut_ functions of libKavexUPSLib. */
#ifndef UTRESULTCODES_H
#define UTRESULTCODES_H

#define UT_SUCCESS 0
#define UT_ERR_PARAMETER (-50)
#define UT_ERR_IO (-36)
/* ut_OpenConnection: the port is held by another program; try again later. */
#define UT_ERR_PORT_BUSY (-47)
#define UT_ERR_NO_UPS (-192)
#define UT_ERR_READ_FAILED (-206)
#define UT_ERR_NOT_CONNECTED (-13910)
#define UT_ERR_BUFFER_TOO_SMALL (-13948)
#define UT_ERR_NOT_SUPPORTED (-30580)
#define UT_ERR_BAD_HANDLE (-30584)

#endif
